#pragma once

#include <typeinfo>

namespace sp {

// Whether `type` is `base` or has it as a public base class, decided from run-time type
// information alone (for code that holds only a std::type_info). Uses the Itanium C++ ABI's class
// type descriptions, which GCC and Clang emit on every platform we ship to.
bool DerivesFrom(const std::type_info& type, const std::type_info& base);

}  // namespace sp
