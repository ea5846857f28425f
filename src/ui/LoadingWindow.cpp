/*
 * Keeps the latest LoadingProgress value for Progress to return, listening from InitMsg until
 * ClearMsg.
 */
#include "ui/LoadingWindow.h"

namespace sp {

const MessageTable<LoadingWindow> LoadingWindow::messages{
    {SendType::LoadingProgress, &LoadingWindow::OnLoadingProgress},
};

void LoadingWindow::InitMsg() { messages.RegisterAll(this); }

void LoadingWindow::ClearMsg() { messages.UnregisterAll(this); }

void LoadingWindow::OnLoadingProgress(const Payload& payload) { progress = payload.Get<float>(0); }

}  // namespace sp
