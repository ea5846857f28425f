#pragma once

#include "core/FsmBase.h"
#include "core/FsmState.h"
#include "core/Ifsm.h"
#include "core/TavrelException.h"
#include "core/TypeInheritance.h"
#include "core/TypeName.h"

#include <fmt/format.h>

#include <any>
#include <concepts>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

namespace sp {

// A machine owned by a T with a fixed set of states, one of which is current once started.
// The machine owns its states; states are told apart by their dynamic type.
//
// The templated operations take only state types of T (checked by the compiler). The operations
// taking a `const std::type_info*` accept any type: a null pointer is "no type", and a type that
// does not publicly derive from FsmState<T> is rejected by inspecting its run-time type
// information.
//
// The states' view comes first among the bases: a state's calls through it (`Owner` above all, on
// nearly every call) then reach the machine without an adjusting thunk.
template <typename T>
class Fsm final : public Ifsm<T>, public FsmBase {
public:
    using StateList = std::vector<std::unique_ptr<FsmState<T>>>;

    // Initialises the states in list order; a failure leaves the earlier ones initialised.
    Fsm(std::string fsmName, T* fsmOwner, StateList states) : FsmBase(std::move(fsmName)), owner(fsmOwner) {
        if (owner == nullptr) throw TavrelException("FSM owner is invalid");
        if (states.empty()) throw TavrelException("FSM states is invalid");
        stateDic.reserve(states.size());
        for (std::unique_ptr<FsmState<T>>& state : states) {
            if (!state) throw TavrelException("FSM states is invalid");
            const std::type_info& type = typeid(*state);
            if (Find(type) != nullptr) {
                throw TavrelException(
                    fmt::format("FSM:'{}' state:'{}' is already exist!", FullName(), FullTypeName(type)));
            }
            stateDic.push_back(Entry{&type, type, FullTypeName(type), std::move(state)});
            stateDic.back().state->OnInit(*this);
        }
    }

    const std::string& Name() const override { return name; }
    const std::type_info& OwnerType() const override { return typeid(T); }
    bool IsRunning() const override { return isRunning; }
    bool IsDestroyed() const override { return isDestroyed; }
    std::string CurrentStateName() const override { return currentState ? currentState->fullName : std::string(); }
    T& Owner() const override { return *owner; }
    int FsmStateCount() const override { return static_cast<int>(stateDic.size()); }

    template <std::derived_from<FsmState<T>> TState>
    void Start() {
        if (isRunning) throw TavrelException("FSM is running ,can not start again");
        Enter(Lookup(typeid(TState)));
    }

    // Enters the state without checking whether the machine already runs.
    void Start(const std::type_info* type) {
        if (type == nullptr) throw TavrelException("State type is invalid (null)");
        CheckStateType(*type);
        Enter(Lookup(*type));
    }

    template <std::derived_from<FsmState<T>> TState>
    TState& GetState() {
        return static_cast<TState&>(*Lookup(typeid(TState)).state);
    }

    FsmState<T>& GetState(const std::type_info* type) {
        if (type == nullptr) throw TavrelException("State type is invalid");
        CheckStateType(*type);
        return *Lookup(*type).state;
    }

    template <std::derived_from<FsmState<T>> TState>
    bool HasState() const {
        return Find(typeid(TState)) != nullptr;
    }

    bool HasState(const std::type_info* type) const {
        if (type == nullptr) throw TavrelException("State type is invalid (null)");
        CheckStateType(*type);
        return Find(*type) != nullptr;
    }

    std::vector<FsmState<T>*> GetAllStates() const {
        std::vector<FsmState<T>*> states;
        states.reserve(stateDic.size());
        for (const Entry& entry : stateDic) states.push_back(entry.state.get());
        return states;
    }

    void FireEvent(const std::any& sender, int eventId, const std::any& userData) {
        if (currentState == nullptr) throw TavrelException("Current state is invalid (null)");
        currentState->state->OnEvent(*this, sender, eventId, userData);
    }

    // The state type is checked by the compiler, so the change needs no run-time type search.
    template <std::derived_from<FsmState<T>> TState>
    void ChangeState() {
        if (currentState == nullptr) throw TavrelException("Current state is invalid (null)");
        Change(Lookup(typeid(TState)));
    }

    // Leaves the current state and enters the new one; changing to the current state leaves and
    // re-enters it. Every check happens before the current state is left.
    void ChangeState(const std::type_info* type) {
        if (type == nullptr) throw TavrelException("The state to change is invalid (null)");
        if (currentState == nullptr) throw TavrelException("Current state is invalid (null)");
        CheckStateType(*type);
        Change(Lookup(*type));
    }

    void Update() override {
        // Once a state has shown it has no per-frame work, its entry says so and the machine keeps
        // no state to call: a frame then reads nothing but the machine. Nothing is read after the
        // call, which may change the state.
        FsmState<T>* const state = updating;
        if (state == nullptr) return;
        if (state->UpdateIdle()) {
            currentState->updateIdle = true;
            updating = nullptr;
            return;
        }
        state->OnUpdate(*this);
    }

    // The state the next Update calls, or nullptr: a caller stepping many machines can fetch it
    // ahead of time.
    const FsmState<T>* UpdatingState() const { return updating; }

    // Leaves the current state, destroys every state in the order they were given, and drops them.
    void ShutDown() override {
        if (currentState != nullptr) {
            currentState->state->OnLeave(*this, true);
            currentState = nullptr;
            updating = nullptr;
        }
        for (Entry& entry : stateDic) entry.state->OnDestroy(*this);
        stateDic.clear();
        isDestroyed = true;
    }

private:
    struct Entry {
        // The type object the machine was given, compared by address before by value.
        const std::type_info* typeInfo;
        std::type_index type;
        std::string fullName;
        std::unique_ptr<FsmState<T>> state;
        bool updateIdle = false;
    };

    // The owner type's full name, then "." and the machine's name when it has one.
    std::string FullName() const {
        std::string full = FullTypeName<T>();
        if (!name.empty()) full += "." + name;
        return full;
    }

    static void CheckStateType(const std::type_info& type) {
        if (!DerivesFrom(type, typeid(FsmState<T>))) {
            throw TavrelException(fmt::format("The state type '{}' is invalid!", FullTypeName(type)));
        }
    }

    const Entry* Find(const std::type_info& type) const {
        for (const Entry& entry : stateDic) {
            if (entry.type == type) return &entry;
        }
        return nullptr;
    }

    void Enter(Entry& entry) {
        isRunning = true;
        MakeCurrent(entry);
        entry.state->OnEnter(*this);
    }

    void Change(Entry& next) {
        currentState->state->OnLeave(*this, false);
        MakeCurrent(next);
        next.state->OnEnter(*this);
    }

    void MakeCurrent(Entry& entry) {
        currentState = &entry;
        updating = entry.updateIdle ? nullptr : entry.state.get();
    }

    Entry& Lookup(const std::type_info& type) {
        // typeid gives one object per type within the program, so the address nearly always matches.
        for (Entry& entry : stateDic) {
            if (entry.typeInfo == &type) return entry;
        }
        for (Entry& entry : stateDic) {
            if (entry.type == type) return entry;
        }
        throw TavrelException(
            fmt::format("FSM: '{}' state: '{}' is not exist!", FullName(), FullTypeName(type)));
    }

    T* owner;
    // Few states per machine, so a list in insertion order beats a map for lookups and keeps
    // the order in which they are destroyed.
    std::vector<Entry> stateDic;
    Entry* currentState = nullptr;
    FsmState<T>* updating = nullptr;
    bool isDestroyed = false;
    bool isRunning = false;
};

// Builds the state list of a machine: `FsmStates<Customer>(std::make_unique<QueueState>(), ...)`.
template <typename T, typename... S>
    requires(std::derived_from<S, FsmState<T>> && ...)
typename Fsm<T>::StateList FsmStates(std::unique_ptr<S>... states) {
    typename Fsm<T>::StateList list;
    list.reserve(sizeof...(S));
    (list.push_back(std::move(states)), ...);
    return list;
}

}  // namespace sp
