#pragma once

#include "core/BaseSend.h"
#include "core/SendType.h"

#include <concepts>
#include <cstddef>

namespace sp {

// The game's message bus. Whoever registers a handler unregisters it again; the bus keeps the
// handler (and calls its object) until then.
class Send : public BaseSend<SendType, Send> {
public:
    static void RegisterMsg(SendType type, const BroadcastCallBack& callback);
    static void UnregisterMsg(SendType type, const BroadcastCallBack& callback);
    static void SendMsg(SendType type, const Payload& payload = {});

    // `Send::RegisterMsg(SendType::GoldChange, this, &MainWindow::OnGoldChange)`.
    template <typename C, typename M>
        requires std::derived_from<C, M>
    static void RegisterMsg(SendType type, C* target, void (M::*method)(const Payload&)) {
        RegisterMsg(type, BroadcastCallBack::Of(target, method));
    }
    template <typename C, typename M>
        requires std::derived_from<C, M>
    static void UnregisterMsg(SendType type, C* target, void (M::*method)(const Payload&)) {
        UnregisterMsg(type, BroadcastCallBack::Of(target, method));
    }

    // How many handlers the kind has now (0 when nobody ever registered).
    static std::size_t HandlerCount(SendType type);
    static bool IsRegistered(SendType type, const BroadcastCallBack& callback);
};

}  // namespace sp
