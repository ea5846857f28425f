#include "support/BusSpy.h"

#include "core/Send.h"

#include <algorithm>

namespace sp {

void BusSpy::Attach() {
    if (!listeners.empty()) return;
    listeners.reserve(SEND_TYPE_COUNT);
    for (int kind = 1; kind <= SEND_TYPE_COUNT; ++kind) listeners.push_back({this, static_cast<SendType>(kind)});
    for (Listener& listener : listeners) Send::RegisterMsg(listener.type, &listener, &Listener::OnMessage);
}

void BusSpy::Detach() {
    for (Listener& listener : listeners) Send::UnregisterMsg(listener.type, &listener, &Listener::OnMessage);
    listeners.clear();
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
