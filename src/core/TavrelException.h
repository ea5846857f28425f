#pragma once

#include <stdexcept>
#include <string>

namespace sp {

// The framework's own exception: raised on misuse of the state machine or text formatting.
class TavrelException : public std::runtime_error {
public:
    TavrelException() : std::runtime_error("") {}
    explicit TavrelException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace sp
