#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace sp {

// Hashes strings and string views alike, so a lookup by a view makes no string: the renderers
// look names up every frame.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

template <typename T>
using NameMap = std::unordered_map<std::string, T, NameHash, std::equal_to<>>;

}  // namespace sp
