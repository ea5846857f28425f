#pragma once

#include "economy/SignState.h"

namespace sp {

class RefSign;

// One day of the seven-day sign-in calendar and its state.
class SignInfo {
public:
    explicit SignInfo(const RefSign* row);

    const RefSign* GetRefSign() const { return refSign; }
    int Day() const;
    SignState GetSignState() const { return signState; }

    // Recomputes the state from the series position; a change is announced with SignChane.
    void Refresh();

private:
    const RefSign* refSign;
    SignState signState = SignState::CanSign;
};

}  // namespace sp
