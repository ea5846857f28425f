/*
 * Fills a pooled list row from an UpgradeData and passes taps on its buy button to that item. The
 * constructor takes the row and finds its controls, SetData supplies the item, and InitMsg
 * connects messages and button until ClearMsg. Gold and grade changes both lead to Refresh, which
 * reads everything from the item again, so the view keeps no copy of cost, level or lock state.
 */
#include "ui/UpgradeItemView.h"

#include "core/ObjectPool.h"
#include "core/ToolMgr.h"
#include "core/Util.h"
#include "economy/UpgradeData.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tables/RefLanguage.h"

#include <fmt/format.h>

namespace sp {

const MessageTable<UpgradeItemView> UpgradeItemView::messages{
    {SendType::GoldChange, &UpgradeItemView::OnGoldChange},
    {SendType::GradeChange, &UpgradeItemView::OnGradeChange},
};

UpgradeItemView::UpgradeItemView(Node* parent) {
    row = ObjectPool::Instance().Get("", TEMPLATE, parent, true);
    // Without a row the controls stay null; Refresh then returns early and InitMsg skips the
    // button.
    if (!row) return;
    imagIcon = Util::GetChildControl<Image>(row, "Icon");
    txtName = Util::GetChildControl<Text>(row, "Text");
    txtLevel = Util::GetChildControl<Text>(row, "Text (1)");
    txtDes = Util::GetChildControl<Text>(row, "TxtDes");
    btnUpgrade = Util::GetChildControl<Button>(row, "BtnUpgrade");
    imgBtn = Util::GetChildControl<Image>(row, "BtnUpgrade");
    txtUpgradeCost = Util::GetChildControl<Text>(row, "BtnUpgrade/Text");
    goTip = row->Find("BtnUpgrade/Tip");
    goLocked = row->Find("Unlock");
    txtUnlock = Util::GetChildControl<Text>(row, "Unlock/Text");
}

void UpgradeItemView::SetData(UpgradeData* item) {
    // Only the pointer is kept, so the item must outlive its use here. Null leaves the row as last
    // drawn.
    data = item;
    Refresh();
}

void UpgradeItemView::Refresh() {
    if (!data || !row) return;
    const bool unlocked = data->IsUnLocked();
    const bool canBuy = data->CanUpgrade();
    if (imagIcon && !data->ImgName().empty()) imagIcon->SetSprite(ObjectPool::GetSprite(ATLAS, data->ImgName()));
    Util::SetText(txtName, data->name());
    if (txtLevel) txtLevel->SetText(data->GetLevelDes());
    if (txtDes) txtDes->SetText(data->GetDes());
    // A locked item hides the button and shows the Unlock label; an unlocked one that cannot be
    // bought keeps the button with the off sprite.
    if (btnUpgrade) btnUpgrade->GetNode()->SetActive(unlocked);
    if (imgBtn) imgBtn->SetSprite(ObjectPool::GetSprite(ATLAS, canBuy ? BUY_SPRITE : BUY_OFF_SPRITE));
    if (txtUpgradeCost)
        txtUpgradeCost->SetText(data->IsMaxLevel() ? RefLanguage::GetValue("Max") : ToolMgr::GetCoinString(data->GetCost()));
    if (goTip) goTip->SetActive(canBuy);
    if (goLocked) goLocked->SetActive(!unlocked);
    // Unlock level 12 reads "Lv 12".
    if (txtUnlock && !unlocked) txtUnlock->SetText(fmt::format("Lv {}", data->GetUnlockLevel()));
}

void UpgradeItemView::InitMsg() {
    messages.RegisterAll(this);
    // A second InitMsg without a ClearMsg between keeps the subscription it already has.
    if (btnUpgrade && !upgradeListener.Active()) upgradeListener = btnUpgrade->onClick.Subscribe([this] { OnBtnUpgradeClick(); });
}

void UpgradeItemView::ClearMsg() {
    messages.UnregisterAll(this);
    upgradeListener.Reset();
}

void UpgradeItemView::OnGoldChange(const Payload& /*payload*/) { Refresh(); }

// A new grade can unlock the item, and Refresh then swaps the label for the button.
void UpgradeItemView::OnGradeChange(const Payload& /*payload*/) { Refresh(); }

// The row refreshes through the gold change the purchase posts.
void UpgradeItemView::OnBtnUpgradeClick() {
    if (data) data->TryUpgrade();
}

}  // namespace sp
