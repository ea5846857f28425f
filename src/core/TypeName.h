#pragma once

#include <string>
#include <typeinfo>

namespace sp {

// The unqualified class name of a type ("CustomerMgr"), as node names and log lines use it.
std::string ShortTypeName(const std::type_info& type);
// The class name with its namespaces ("sp.CustomerMgr"), dot-separated.
std::string FullTypeName(const std::type_info& type);

template <typename T>
std::string ShortTypeName() { return ShortTypeName(typeid(T)); }
template <typename T>
std::string FullTypeName() { return FullTypeName(typeid(T)); }

}  // namespace sp
