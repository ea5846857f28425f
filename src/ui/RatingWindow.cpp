/*
 * Runs a two-button question whose yes button either hands over to the rating service or turns the
 * same window into a thank-you note. InitCtrl finds the controls, OnPreOpen puts the question
 * back, and the click handlers added in InitMsg stay until ClearMsg.
 */
#include "ui/RatingWindow.h"

#include "core/SoundMgr.h"
#include "core/Util.h"
#include "economy/RateMgr.h"
#include "platform/scene/Node.h"
#include "platform/services/RatingService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/WindowMgr.h"

namespace sp {

bool RatingWindow::OpenPrompt() {
    WindowMgr& windows = WindowMgr::Instance();
    windows.OpenWindow("RatingWindow");
    return windows.IsOpen("RatingWindow");
}

void RatingWindow::InitCtrl() {
    Node* root = GetNode();
    txtTitle = Util::GetChildControl<Text>(root, "txtTitle");
    btnYes = Util::GetChildControl<Button>(root, "button/btnYes");
    btnClose = Util::GetChildControl<Button>(root, "button/btnClose");
    txtYes = Util::GetChildControl<Text>(root, "button/btnYes/Text");
    txtNo = Util::GetChildControl<Text>(root, "button/btnClose/Text");
}

void RatingWindow::OnPreOpen() {
    Util::SetText(txtTitle, TITLE);
    Util::SetText(txtYes, YES);
    Util::SetText(txtNo, NO);
    // A yes click without a rating dialog hides this button, so a reopened window has to bring it
    // back.
    if (btnYes) btnYes->GetNode()->SetActive(true);
}

void RatingWindow::InitMsg() {
    listeners.Add(btnYes, this, &RatingWindow::OnBtnYes);
    listeners.Add(btnClose, this, &RatingWindow::OnBtnClose);
}

void RatingWindow::ClearMsg() {
    listeners.RemoveAll();
}

void RatingWindow::OnBtnYes() {
    SoundMgr::Instance().PlayAudio(CLICK_SOUND);
    // Without a dialog the window stays open and only the other button, now labelled OK, is left
    // to close it.
    if (!RatingService::Get().HasDialog()) {
        Util::SetText(txtTitle, THANKS);
        Util::SetText(txtNo, OK);
        if (btnYes) btnYes->GetNode()->SetActive(false);
        return;
    }
    CloseWindow();
    RateMgr::Instance().Rate();
}

void RatingWindow::OnBtnClose() {
    SoundMgr::Instance().PlayAudio(CLICK_SOUND);
    CloseWindow();
}

}  // namespace sp
