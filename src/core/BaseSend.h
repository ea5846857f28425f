#pragma once

#include "core/BroadcastCallBack.h"
#include "core/Payload.h"
#include "core/Singleton.h"

#include <algorithm>
#include <cstddef>
#include <unordered_map>
#include <vector>

namespace sp {

// A synchronous publish/subscribe bus over message keys of type T, kept as the singleton K.
// Handlers run on the poster's stack in registration order; the bus catches nothing.
template <typename T, typename K>
class BaseSend : public Singleton<K> {
public:
    // Appends the handler unless an equal one is already registered for the key. An empty
    // callback has nothing to call and is not kept.
    void BaseRegisterMsg(T type, const BroadcastCallBack& callback) {
        if (!callback) return;
        Handlers& handlers = broadcastTable[type];
        if (handlers.IndexOf(callback) != handlers.callbacks.size()) return;
        handlers.callbacks.push_back(callback);
        handlers.targets.push_back(callback.Target());
    }

    // Removes the first equal handler; unknown keys and handlers are ignored. The slot is only
    // emptied: closing the gap in a long list at once would move every later handler. The gaps
    // are closed, in order, once they outnumber the handlers.
    void BaseUnregisterMsg(T type, const BroadcastCallBack& callback) {
        if (!callback) return;
        const auto found = broadcastTable.find(type);
        if (found == broadcastTable.end()) return;
        Handlers& handlers = found->second;
        const std::size_t at = handlers.IndexOf(callback);
        if (at == handlers.callbacks.size()) return;
        handlers.callbacks[at] = BroadcastCallBack{};
        handlers.targets[at] = nullptr;
        if (++handlers.gaps * 2 > handlers.callbacks.size()) {
            std::erase_if(handlers.callbacks, [](const BroadcastCallBack& c) { return !c; });
            std::erase(handlers.targets, nullptr);
            handlers.gaps = 0;
        }
    }

    // Calls the handlers registered at the moment of the post, all with the same payload.
    void BaseSendMsg(T type, const Payload& payload) {
        const auto found = broadcastTable.find(type);
        if (found == broadcastTable.end()) return;
        InvokeSnapshot(found->second.callbacks, payload);
    }

    std::size_t BaseHandlerCount(T type) const {
        const auto found = broadcastTable.find(type);
        return found == broadcastTable.end() ? 0 : found->second.callbacks.size() - found->second.gaps;
    }

    bool BaseIsRegistered(T type, const BroadcastCallBack& callback) const {
        if (!callback) return false;
        const auto found = broadcastTable.find(type);
        if (found == broadcastTable.end()) return false;
        return found->second.IndexOf(callback) != found->second.callbacks.size();
    }

protected:
    // A key's handlers in registration order, with the emptied slots of unregistered ones not
    // yet closed up (`gaps` of them).
    struct Handlers {
        std::vector<BroadcastCallBack> callbacks;
        // The object of each callback, null in an emptied slot. A long list is searched by these
        // alone, a few to a cache line, and a callback is compared only where its object matches.
        std::vector<const void*> targets;
        std::size_t gaps = 0;

        // The first callback equal to this non-empty one, or the list's size.
        std::size_t IndexOf(const BroadcastCallBack& callback) const {
            const void* const target = callback.Target();
            for (auto at = targets.begin(); (at = std::find(at, targets.end(), target)) != targets.end(); ++at) {
                const auto index = static_cast<std::size_t>(at - targets.begin());
                if (callbacks[index] == callback) return index;
            }
            return callbacks.size();
        }
    };
    // A key's list appears on its first registration and stays, even when it runs empty.
    std::unordered_map<T, Handlers> broadcastTable;
};

}  // namespace sp
