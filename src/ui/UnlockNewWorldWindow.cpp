#include "ui/UnlockNewWorldWindow.h"

#include "core/Send.h"
#include "core/Util.h"
#include "economy/CurrencyMgr.h"
#include "economy/GradeMgr.h"
#include "platform/ui/Button.h"
#include "tables/RefLanguage.h"

namespace sp {

void UnlockNewWorldWindow::InitCtrl() {
    Node* root = GetNode();
    btnClose = Util::GetChildControl<Button>(root, "button/btnYes");
    txtContent = Util::GetChildControl<Text>(root, "txtTitle");
}

void UnlockNewWorldWindow::InitMsg() {
    if (btnClose) closeListener = btnClose->onClick.AddListener([this] { CloseWindow(); });
}

void UnlockNewWorldWindow::ClearMsg() {
    if (btnClose) btnClose->onClick.RemoveListener(closeListener);
}

void UnlockNewWorldWindow::SetData(bool unlocked) {
    isUnlocked = unlocked;
    if (unlocked) {
        Util::SetText(txtContent, "Unlock new world!");
    } else if (txtContent) {
        txtContent->SetText(RefLanguage::GetValueParam("Congratulations, second world unlocked {0}%!",
                                                       GradeMgr::Instance().CurGrade() * PERCENT_PER_LEVEL));
    }
    WindowMgr::Instance().OpenWindow(WindowName());
}

void UnlockNewWorldWindow::OnClose() {
    BaseWindow::OnClose();
    if (isUnlocked) {
        Send::SendMsg(SendType::CloseNewWorldTipWindow);
        return;
    }
    // The effects overlay's coin flight does not exist yet: the gift is paid at once.
    CurrencyMgr::Instance().AddGold(PROGRESS_GOLD);
    Send::SendMsg(SendType::CloseCollectWindow);
}

}  // namespace sp
