#include "ui/SecondDayWindow.h"

#include "core/ToolMgr.h"
#include "core/Util.h"
#include "economy/CurrencyMgr.h"
#include "economy/OfflineMgr.h"
#include "economy/SignMgr.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/EffectWindow.h"
#include "ui/RoleWindow.h"
#include "ui/WindowMgr.h"

namespace sp {

void SecondDayWindow::InitCtrl() {
    Node* root = GetNode();
    btnCollect = Util::GetChildControl<Button>(root, "btnCollectFree");
    btnClose = Util::GetChildControl<Button>(root, "close");
    tranCoin = root->Find("Image (1)/Image (1)");
    tranDiamonds = root->Find("Image (2)/Image (1)");
    if (auto* gold = Util::GetChildControl<Text>(root, "Image (1)/amount")) gold->SetText(ToolMgr::GetCoinString(REWARD_GOLD));
    if (auto* diamonds = Util::GetChildControl<Text>(root, "Image (2)/amount"))
        diamonds->SetText(ToolMgr::GetCoinString(REWARD_DIAMONDS));
}

void SecondDayWindow::InitMsg() {
    for (Button* button : {btnCollect, btnClose})
        listeners.Add(button, [this] { CloseWindow(); });
}

void SecondDayWindow::ClearMsg() {
    listeners.RemoveAll();
}

void SecondDayWindow::OnClose() {
    BaseWindow::OnClose();
    Reward();
}

void SecondDayWindow::Reward() {
    OfflineMgr& offline = OfflineMgr::Instance();
    if (offline.GetSecondDayReward()) return;
    // Paid as the flights set off, with the gift marked taken in the same moment: paid only as
    // they land, a game closed during them would lose a gift already marked taken.
    CurrencyMgr::Instance().AddGold(REWARD_GOLD);
    CurrencyMgr::Instance().AddDiamond(REWARD_DIAMONDS);
    EffectWindow::ShowCoin(EffectWindow::PositionOf(tranCoin));
    EffectWindow::ShowDiamond(EffectWindow::PositionOf(tranDiamonds));
    // The character box opens for free.
    if (RoleWindow* roles = WindowMgr::Instance().OpenWindow<RoleWindow>()) roles->RewardRole();
    offline.SecondDayReward();
    SignMgr::Instance().CompleteSign();
}

}  // namespace sp
