#include "ui/SecondDayWindow.h"

#include "core/ToolMgr.h"
#include "core/Util.h"
#include "economy/CurrencyMgr.h"
#include "economy/OfflineMgr.h"
#include "economy/SignMgr.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/RoleWindow.h"
#include "ui/WindowMgr.h"

namespace sp {

void SecondDayWindow::InitCtrl() {
    Node* root = GetNode();
    btnCollect = Util::GetChildControl<Button>(root, "btnCollectFree");
    btnClose = Util::GetChildControl<Button>(root, "close");
    if (auto* gold = Util::GetChildControl<Text>(root, "Image (1)/amount")) gold->SetText(ToolMgr::GetCoinString(REWARD_GOLD));
    if (auto* diamonds = Util::GetChildControl<Text>(root, "Image (2)/amount"))
        diamonds->SetText(ToolMgr::GetCoinString(REWARD_DIAMONDS));
}

void SecondDayWindow::InitMsg() {
    for (Button* button : {btnCollect, btnClose})
        if (button) listeners.emplace_back(button, button->onClick.AddListener([this] { CloseWindow(); }));
}

void SecondDayWindow::ClearMsg() {
    for (auto& [button, id] : listeners) button->onClick.RemoveListener(id);
    listeners.clear();
}

void SecondDayWindow::OnClose() {
    BaseWindow::OnClose();
    Reward();
}

void SecondDayWindow::Reward() {
    OfflineMgr& offline = OfflineMgr::Instance();
    if (offline.GetSecondDayReward()) return;
    // Paid at once; the flights from "Image (1)/Image (1)" and "Image (2)/Image (1)" come with the
    // effects overlay.
    CurrencyMgr::Instance().AddGold(REWARD_GOLD);
    CurrencyMgr::Instance().AddDiamond(REWARD_DIAMONDS);
    // The character box opens for free.
    if (RoleWindow* roles = WindowMgr::Instance().OpenWindow<RoleWindow>()) roles->RewardRole();
    offline.SecondDayReward();
    SignMgr::Instance().CompleteSign();
}

}  // namespace sp
