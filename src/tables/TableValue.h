#pragma once

#include "core/TypeName.h"
#include "tables/EnumName.h"

#include "platform/log/Log.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

namespace sp {

// Text conversions shared by the table loader and the row getters.
namespace TableValue {

std::string_view Trim(std::string_view text);

// Whole-text parses: nothing when the text is not exactly one value of the type.
std::optional<int> ParseInt(std::string_view text);
std::optional<std::int64_t> ParseInt64(std::string_view text);
// "." is the decimal point whatever the locale.
std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);
// "true" or "false" in any letter case.
std::optional<bool> ParseBool(std::string_view text);

// A short readable name of a value type for log lines ("int", "float", "string", "SignRewardType").
template <typename T>
std::string TypeLabel() {
    if constexpr (std::is_same_v<T, std::string>) return "string";
    else if constexpr (std::is_same_v<T, int>) return "int";
    else if constexpr (std::is_same_v<T, std::int64_t>) return "int64";
    else if constexpr (std::is_same_v<T, float>) return "float";
    else if constexpr (std::is_same_v<T, double>) return "double";
    else if constexpr (std::is_same_v<T, bool>) return "bool";
    else return ShortTypeName<T>();
}

template <typename T>
constexpr bool IsTableType = std::is_same_v<T, std::string> || std::is_same_v<T, int> ||
                             std::is_same_v<T, std::int64_t> || std::is_same_v<T, float> ||
                             std::is_same_v<T, double> || std::is_same_v<T, bool> || NamedEnum<T>;

// Converts one cell text to a value of type T. The empty text gives "" or T's default value
// (0, false, the enumeration's zero member); other texts are trimmed and parsed. A text that is
// not a T throws std::invalid_argument. A type the tables do not know gives nothing.
template <typename T>
std::optional<T> Parse(std::string_view value) {
    if constexpr (!IsTableType<T>) {
        if (value.empty()) return T{};
        return std::nullopt;
    } else {
        if (value.empty()) return T{};
        const std::string_view text = Trim(value);
        std::optional<T> result;
        if constexpr (std::is_same_v<T, std::string>) result = std::string(text);
        else if constexpr (std::is_same_v<T, int>) result = ParseInt(text);
        else if constexpr (std::is_same_v<T, std::int64_t>) result = ParseInt64(text);
        else if constexpr (std::is_same_v<T, float>) result = ParseFloat(text);
        else if constexpr (std::is_same_v<T, double>) result = ParseDouble(text);
        else if constexpr (std::is_same_v<T, bool>) result = ParseBool(text);
        else result = EnumFromName<T>(text);
        if (!result)
            throw std::invalid_argument("\"" + std::string(text) + "\" is not a valid " + TypeLabel<T>());
        return result;
    }
}

// Parse, but a text that is not a T is logged as
// "ParseValue type:<type>, value:<text>, failed: <reason>" and gives nothing.
template <typename T>
std::optional<T> ParseLogged(std::string_view value) {
    try {
        return Parse<T>(value);
    } catch (const std::exception& e) {
        Log::Error("ParseValue type:{0}, value:{1}, failed: {2}", TypeLabel<T>(), value, e.what());
        return std::nullopt;
    }
}

}  // namespace TableValue
}  // namespace sp
