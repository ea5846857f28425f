/*
 * Shows a one-button notice whose words and picture follow the kind of unlock. SetData writes them
 * before it opens the window, so InitCtrl must have found the controls by then. The button closes
 * the window, and OnPreClose posts the message that tells the rest of the game.
 */
#include "ui/UnlockNewWindow.h"

#include "core/ObjectPool.h"
#include "core/Send.h"
#include "core/Util.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace sp {

namespace {
constexpr int DOUBLE_LIFT = 2;
constexpr int THREE_LIFT = 3;
}  // namespace

void UnlockNewWindow::InitCtrl() {
    Node* root = GetNode();
    txtContent = Util::GetChildControl<Text>(root, "txtTitle");
    btnYes = Util::GetChildControl<Button>(root, "button/btnYes");
    imgBg = Util::GetChildControl<Image>(root, "Item");
}

void UnlockNewWindow::InitMsg() {
    // The handler captures this window, so the subscription is kept in a member for ClearMsg to
    // end.
    if (btnYes) yesListener = btnYes->onClick.Subscribe([this] { CloseWindow(); });
}

void UnlockNewWindow::ClearMsg() {
    yesListener.Reset();
}

void UnlockNewWindow::SetData(UpgradeType newType, int level) {
    type = newType;
    if (type == UpgradeType::Slide) {
        Util::SetText(txtContent, "Unlock new slide!");
        if (imgBg) imgBg->SetSprite(ObjectPool::GetSprite("UI", "slide"));
    } else if (type == UpgradeType::Lift) {
        // Only the double and the three-seat chair have their own words.
        if (level == THREE_LIFT) Util::SetText(txtContent, "Unlock new three lift!");
        else if (level == DOUBLE_LIFT) Util::SetText(txtContent, "Unlock new double lift!");
        if (imgBg) imgBg->SetSprite(ObjectPool::GetSprite("UI", "lift"));
    }
    // Opens for any type; one other than Slide or Lift would show the words and picture already
    // there.
    WindowMgr::Instance().OpenWindow(WindowName());
}

void UnlockNewWindow::OnPreClose() { Send::SendMsg(SendType::CloseUnlockNewWindow); }

}  // namespace sp
