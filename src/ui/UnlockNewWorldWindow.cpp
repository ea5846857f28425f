/*
 * Shows one of two notices and acts on closing according to which it was. SetData stores the
 * choice in isUnlocked before it opens the window, and OnClose reads it back: the unlocked notice
 * only posts its message, while the progress notice also pays gold and sends coins flying.
 */
#include "ui/UnlockNewWorldWindow.h"

#include "core/Send.h"
#include "core/Util.h"
#include "economy/CurrencyMgr.h"
#include "economy/GradeMgr.h"
#include "platform/ui/Button.h"
#include "tables/RefLanguage.h"
#include "ui/EffectWindow.h"

namespace sp {

void UnlockNewWorldWindow::InitCtrl() {
    Node* root = GetNode();
    btnClose = Util::GetChildControl<Button>(root, "button/btnYes");
    txtContent = Util::GetChildControl<Text>(root, "txtTitle");
}

void UnlockNewWorldWindow::InitMsg() {
    if (btnClose) closeListener = btnClose->onClick.Subscribe([this] { CloseWindow(); });
}

void UnlockNewWorldWindow::ClearMsg() {
    closeListener.Reset();
}

void UnlockNewWorldWindow::SetData(bool unlocked) {
    isUnlocked = unlocked;
    if (unlocked) {
        Util::SetText(txtContent, "Unlock new world!");
    } else if (txtContent) {
        // The grade times PERCENT_PER_LEVEL fills {0}: grade 7 gives 28, grade 25 gives 100.
        txtContent->SetText(RefLanguage::GetValueParam("Congratulations, second world unlocked {0}%!",
                                                       GradeMgr::Instance().CurGrade() * PERCENT_PER_LEVEL));
    }
    WindowMgr::Instance().OpenWindow(WindowName());
}

void UnlockNewWorldWindow::OnClose() {
    // The base class closes first in both modes, before any message goes out.
    BaseWindow::OnClose();
    if (isUnlocked) {
        Send::SendMsg(SendType::CloseNewWorldTipWindow);
        return;
    }
    // Paid as its coins set off, so a game closed during the flight keeps the gift.
    CurrencyMgr::Instance().AddGold(PROGRESS_GOLD);
    // The coins start at the button, or at the window's own node if the button was not found.
    EffectWindow::ShowCoin(EffectWindow::PositionOf(btnClose ? btnClose->GetNode() : GetNode()));
    Send::SendMsg(SendType::CloseCollectWindow);
}

}  // namespace sp
