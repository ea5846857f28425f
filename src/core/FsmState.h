#pragma once

#include "core/FsmEventHandler.h"
#include "core/Ifsm.h"
#include "core/TavrelException.h"

#include <algorithm>
#include <any>
#include <concepts>
#include <map>
#include <vector>

namespace sp {

// Base of every state of a machine owned by a T. A machine keeps at most one state per type.
template <typename T>
class FsmState {
public:
    using Handler = FsmEventHandler<T>;

    FsmState() = default;
    virtual ~FsmState() = default;
    FsmState(const FsmState&) = delete;
    FsmState& operator=(const FsmState&) = delete;

    virtual void OnInit(Ifsm<T>& /*fsm*/) {}
    virtual void OnEnter(Ifsm<T>& /*fsm*/) {}
    // A state that does not override this is not called again: its machine's frames pass it by.
    virtual void OnUpdate(Ifsm<T>& /*fsm*/) { updateIdle = true; }
    virtual void OnLeave(Ifsm<T>& /*fsm*/, bool /*isShutDown*/) {}
    virtual void OnDestroy(Ifsm<T>& /*fsm*/) {}

    // Appends the handler to the event's chain (the same handler may be chained more than once).
    void SubscribeEvent(int eventId, const Handler& handler) {
        if (!handler) throw TavrelException();
        eventHandlers[eventId].push_back(handler);
    }

    // Removes the last occurrence of the handler from the event's chain; the chain stays, maybe empty.
    void UnSubscribeEvent(int eventId, const Handler& handler) {
        if (!handler) throw TavrelException();
        const auto found = eventHandlers.find(eventId);
        if (found == eventHandlers.end()) return;
        std::vector<Handler>& chain = found->second;
        const auto last = std::find(chain.rbegin(), chain.rend(), handler);
        if (last != chain.rend()) chain.erase(std::next(last).base());
    }

    template <typename C, typename M>
        requires std::derived_from<C, M>
    void SubscribeEvent(int eventId, C* target, void (M::*method)(Ifsm<T>&, const std::any&, const std::any&)) {
        SubscribeEvent(eventId, Handler::Of(target, method));
    }
    template <typename C, typename M>
        requires std::derived_from<C, M>
    void UnSubscribeEvent(int eventId, C* target, void (M::*method)(Ifsm<T>&, const std::any&, const std::any&)) {
        UnSubscribeEvent(eventId, Handler::Of(target, method));
    }

    bool UpdateIdle() const { return updateIdle; }

    // Runs the event's chain in subscription order; an event without handlers is ignored.
    void OnEvent(Ifsm<T>& fsm, const std::any& sender, int eventId, const std::any& userData) {
        const auto found = eventHandlers.find(eventId);
        if (found == eventHandlers.end()) return;
        InvokeSnapshot(found->second, fsm, sender, userData);
    }

protected:
    std::map<int, std::vector<Handler>> eventHandlers;

private:
    bool updateIdle = false;
};

}  // namespace sp
