#pragma once

#include <string>
#include <typeinfo>

namespace sp {

// What every state machine shows, whatever its owner type.
class FsmBase {
public:
    explicit FsmBase(std::string name = {}) : name(std::move(name)) {}
    virtual ~FsmBase() = default;

    FsmBase(const FsmBase&) = delete;
    FsmBase& operator=(const FsmBase&) = delete;

    virtual const std::string& Name() const { return name; }
    virtual const std::type_info& OwnerType() const = 0;
    virtual bool IsRunning() const = 0;
    virtual bool IsDestroyed() const = 0;
    // Full type name of the current state; empty when there is none.
    virtual std::string CurrentStateName() const = 0;
    virtual void Update() = 0;
    virtual void ShutDown() = 0;

protected:
    std::string name;
};

}  // namespace sp
