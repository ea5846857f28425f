#pragma once

#include <typeinfo>

namespace sp {

// Whether `type` is `base` or has it as a public base class, decided from run-time type
// information alone (for code that holds only a std::type_info). Uses the Itanium C++ ABI's class
// type descriptions, which GCC and Clang emit on every platform we ship to.
bool DerivesFrom(const std::type_info& type, const std::type_info& base);

// `object`, an object of class `type`, as a pointer to its unambiguous public base class `base`
// (adjusted as a static_cast would); null when `base` is no such base. Both must be class types.
// The same conversion a catch clause makes, without throwing.
void* UpcastTo(void* object, const std::type_info& type, const std::type_info& base);

}  // namespace sp
