#pragma once

#include "core/Payload.h"
#include "core/SendType.h"

#include <utility>
#include <vector>

namespace sp {

// Listens to every message kind and keeps what was posted, in order.
class BusSpy {
public:
    struct Message {
        SendType type;
        Payload payload;
    };

    // Registers for every kind. Registered before the game starts, it sees every post first.
    void Attach();
    void Detach();

    const std::vector<Message>& Messages() const { return messages; }
    int Count(SendType type) const;
    // The kinds posted, in order, filtered to those given (all when empty).
    std::vector<SendType> Sequence(const std::vector<SendType>& only = {}) const;
    void Clear() { messages.clear(); }

private:
    void Record(SendType type, const Payload& payload) { messages.push_back({type, payload}); }
    // One handler object per kind, since a handler receives only the payload.
    struct Listener {
        BusSpy* spy;
        SendType type;
        void OnMessage(const Payload& payload) { spy->Record(type, payload); }
    };
    std::vector<Listener> listeners;
    std::vector<Message> messages;
};

}  // namespace sp
