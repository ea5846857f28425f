/*
 * Binds one slot's nodes to a RoleInfo and redraws them from it on request. The constructor looks
 * up the controls, hooks the level-up button and draws once; after that the slot changes when
 * Refresh or ClearData is called, since nothing here listens for changes in the RoleInfo. Controls
 * that were not found stay null and are skipped.
 */
#include "ui/RoleItemView.h"

#include "core/ObjectPool.h"
#include "core/Util.h"
#include "economy/RoleInfo.h"
#include "platform/look/ParticleEffect.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <fmt/format.h>

namespace sp {

namespace {

// Levels from this one up share the top frame.
constexpr int TOP_FRAME_LEVEL = 4;

}  // namespace

RoleItemView::RoleItemView(Node* item, RoleInfo* info) : roleInfo(info), goItem(item) {
    goRoot = item->Find("root");
    imgIcon = Util::GetChildControl<Image>(item, "root/charImaBG/charIma");
    imgFill = Util::GetChildControl<Image>(item, "root/slider/fill");
    imgCharBG = Util::GetChildControl<Image>(item, "root/charImaBG");
    txtAttribute = Util::GetChildControl<Text>(item, "root/coinAdd/coinText");
    txtLevel = Util::GetChildControl<Text>(item, "root/level/coinText");
    txtProgress = Util::GetChildControl<Text>(item, "root/slider/text");
    btnUpgrade = item->Find("root/BtnLevelUp");
    goLock = item->Find("Lock");
    psGetCard = item->Find("NewChar");
    // The slot lives exactly as long as this view's window, so the listener needs no removal.
    if (auto* button = Util::GetChildControl<Button>(item, "root/BtnLevelUp"))
        button->onClick.AddListener([this] { OnUpgrade(); });
    Refresh();
}

// A missing or locked character gets the cover and an early return, so the texts and pictures
// beneath keep whatever they showed before.
void RoleItemView::Refresh() {
    if (!roleInfo || roleInfo->CurRoleState() == RoleState::Lock) {
        if (goLock) goLock->SetActive(true);
        return;
    }
    if (goLock) goLock->SetActive(false);
    const int level = roleInfo->Level();
    if (txtLevel) txtLevel->SetText(fmt::format("Lv{}", level));
    if (txtProgress) txtProgress->SetText(roleInfo->GetProgress());
    if (txtAttribute) txtAttribute->SetText(roleInfo->GetAttribute());
    // The cast comes before the division so that a partly filled level gives a fraction instead of
    // a whole-number quotient.
    if (imgFill) imgFill->SetFillAmount(static_cast<float>(roleInfo->CurExp()) / RoleInfo::MAX_EXP);
    if (btnUpgrade) btnUpgrade->SetActive(roleInfo->CurExp() > RoleInfo::MAX_EXP - 1);
    // Frame sprites count from one while levels may start at 0: level 0 uses charIcon_1, level 3
    // uses charIcon_4, and level 4 and above use charIcon_5.
    const int frame = level < TOP_FRAME_LEVEL ? level + 1 : TOP_FRAME_LEVEL + 1;
    if (imgCharBG) imgCharBG->SetSprite(ObjectPool::GetSprite("UI", fmt::format("charIcon_{}", frame)));
    if (imgIcon) imgIcon->SetSprite(ObjectPool::GetSprite("Charicon", fmt::format("cap0{}", roleInfo->Id() + 1)));
}

// The result of TryUpgrade is not looked at; the redraw reads the RoleInfo again and so fits
// either outcome.
void RoleItemView::OnUpgrade() {
    if (!roleInfo) return;
    roleInfo->TryUpgrade();
    Refresh();
}

void RoleItemView::GetNewCard() {
    if (!psGetCard) return;
    for (ParticleEffect* effect : psGetCard->GetComponentsInChildren<ParticleEffect>(true)) effect->Play();
}

Vec2 RoleItemView::GetImgPosition() const {
    // Falls back to the whole slot when the picture is missing, so the card still has a target.
    const Node* picture = imgCharBG ? imgCharBG->GetNode() : goItem;
    return RectTransform::LocalToCanvas(picture).Apply({0, 0});
}

void RoleItemView::ClearData() {
    // With the pointer gone, a later Refresh keeps the cover on and OnUpgrade does nothing.
    roleInfo = nullptr;
    if (goLock) goLock->SetActive(true);
}

}  // namespace sp
