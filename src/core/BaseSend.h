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
    // Appends the handler unless an equal one is already registered for the key.
    void BaseRegisterMsg(T type, const BroadcastCallBack& callback) {
        std::vector<BroadcastCallBack>& list = broadcastTable[type];
        if (std::find(list.begin(), list.end(), callback) == list.end()) list.push_back(callback);
    }

    // Removes the first equal handler; unknown keys and handlers are ignored.
    void BaseUnregisterMsg(T type, const BroadcastCallBack& callback) {
        const auto found = broadcastTable.find(type);
        if (found == broadcastTable.end()) return;
        std::vector<BroadcastCallBack>& list = found->second;
        const auto at = std::find(list.begin(), list.end(), callback);
        if (at != list.end()) list.erase(at);
    }

    // Calls the handlers registered at the moment of the post, all with the same payload.
    void BaseSendMsg(T type, const Payload& payload) {
        const auto found = broadcastTable.find(type);
        if (found == broadcastTable.end()) return;
        InvokeSnapshot(found->second, payload);
    }

    std::size_t BaseHandlerCount(T type) const {
        const auto found = broadcastTable.find(type);
        return found == broadcastTable.end() ? 0 : found->second.size();
    }

    bool BaseIsRegistered(T type, const BroadcastCallBack& callback) const {
        const auto found = broadcastTable.find(type);
        if (found == broadcastTable.end()) return false;
        return std::find(found->second.begin(), found->second.end(), callback) != found->second.end();
    }

protected:
    // A key's list appears on its first registration and stays, even when it runs empty.
    std::unordered_map<T, std::vector<BroadcastCallBack>> broadcastTable;
};

}  // namespace sp
