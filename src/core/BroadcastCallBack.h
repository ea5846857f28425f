#pragma once

#include "core/MemberCallback.h"
#include "core/Payload.h"

namespace sp {

// A bus handler: an object's method that takes the message payload.
// `BroadcastCallBack::Of(this, &MainWindow::OnGoldChange)`.
using BroadcastCallBack = MemberCallback<const Payload&>;

}  // namespace sp
