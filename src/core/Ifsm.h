#pragma once

#include <string>

namespace sp {

// The view of its machine that a state receives.
template <typename T>
class Ifsm {
public:
    virtual ~Ifsm() = default;

    virtual const std::string& Name() const = 0;
    virtual T& Owner() const = 0;
    virtual int FsmStateCount() const = 0;
    virtual bool IsRunning() const = 0;
};

}  // namespace sp
