#pragma once

#include "core/Payload.h"
#include "core/SendType.h"

#include <cstddef>
#include <vector>

namespace sp {

// Keeps what was posted on the message bus, in order, while it lives: every kind, or only the
// kinds it is given (`BusSpy goldChange(SendType::GoldChange);`).
class BusSpy {
public:
    struct Message {
        SendType type;
        Payload payload;
    };

    // Listens from now on. A spy made before the game starts sees every post first.
    explicit BusSpy(std::vector<SendType> only = {});
    explicit BusSpy(SendType only) : BusSpy(std::vector<SendType>{only}) {}
    ~BusSpy();
    BusSpy(const BusSpy&) = delete;
    BusSpy& operator=(const BusSpy&) = delete;

    // Listens again, on the bus as it is now (a reset of the run drops every handler).
    void Attach();
    void Detach();

    const std::vector<Message>& Messages() const { return messages; }
    // The payloads posted, in order.
    std::vector<Payload> Received() const;
    std::size_t Count() const { return messages.size(); }
    int Count(SendType type) const;
    // The kinds posted, in order, narrowed to those given (all when empty).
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
    std::vector<SendType> kinds;
    std::vector<Listener> listeners;
    std::vector<Message> messages;
};

}  // namespace sp
