#pragma once

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <string_view>
#include <utility>

namespace sp {

// Member names of an enumeration that tables may name in a cell. Each table enumeration
// specialises this with `static constexpr std::array<std::pair<std::string_view, E>, N> members`.
template <typename E>
struct EnumNames;

template <typename E>
concept NamedEnum = std::is_enum_v<E> && requires { EnumNames<E>::members; };

inline bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The member whose name equals the text, ignoring letter case.
template <NamedEnum E>
std::optional<E> EnumFromName(std::string_view name) {
    for (const auto& [memberName, value] : EnumNames<E>::members)
        if (EqualsIgnoreCase(memberName, name)) return value;
    return std::nullopt;
}

template <NamedEnum E>
std::string_view EnumName(E value) {
    for (const auto& [memberName, member] : EnumNames<E>::members)
        if (member == value) return memberName;
    return {};
}

}  // namespace sp
