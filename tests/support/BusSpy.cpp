/*
 * Registers one listener for each chosen message kind and appends what they receive to a single
 * list, which the query methods read in posting order. Detaching stops the recording but keeps the
 * messages already collected.
 */
#include "support/BusSpy.h"

#include "core/Send.h"

#include <algorithm>
#include <utility>

namespace sp {

BusSpy::BusSpy(std::vector<SendType> only) : kinds(std::move(only)) {
    // An empty list stands for every kind. Kinds are numbered from 1, so the loop includes
    // SEND_TYPE_COUNT itself.
    if (kinds.empty())
        for (int kind = 1; kind <= SEND_TYPE_COUNT; ++kind) kinds.push_back(static_cast<SendType>(kind));
    Attach();
}

BusSpy::~BusSpy() { Detach(); }

void BusSpy::Attach() {
    // Lets Attach be called twice without recording a message twice.
    Detach();
    // Handlers point at the listeners, so the vector must not move them.
    listeners.reserve(kinds.size());
    for (SendType kind : kinds) listeners.push_back({this, kind});
    for (Listener& listener : listeners) Send::RegisterMsg(listener.type, &listener, &Listener::OnMessage);
}

void BusSpy::Detach() {
    // Unregistering needs the same listener addresses as registering, so it must come before the
    // clear.
    for (Listener& listener : listeners) Send::UnregisterMsg(listener.type, &listener, &Listener::OnMessage);
    listeners.clear();
}

std::vector<Payload> BusSpy::Received() const {
    std::vector<Payload> payloads;
    payloads.reserve(messages.size());
    for (const Message& m : messages) payloads.push_back(m.payload);
    return payloads;
}

int BusSpy::Count(SendType type) const {
    return static_cast<int>(
        std::count_if(messages.begin(), messages.end(), [type](const Message& m) { return m.type == type; }));
}

std::vector<SendType> BusSpy::Sequence(const std::vector<SendType>& only) const {
    std::vector<SendType> sequence;
    for (const Message& m : messages)
        if (only.empty() || std::find(only.begin(), only.end(), m.type) != only.end()) sequence.push_back(m.type);
    return sequence;
}

}  // namespace sp
