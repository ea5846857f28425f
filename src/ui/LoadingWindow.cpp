#include "ui/LoadingWindow.h"

#include "core/Send.h"

namespace sp {

void LoadingWindow::InitMsg() { Send::RegisterMsg(SendType::LoadingProgress, this, &LoadingWindow::OnLoadingProgress); }

void LoadingWindow::ClearMsg() {
    Send::UnregisterMsg(SendType::LoadingProgress, this, &LoadingWindow::OnLoadingProgress);
}

void LoadingWindow::OnLoadingProgress(const Payload& payload) { progress = payload.Get<float>(0); }

}  // namespace sp
