/*
 * Turns cell text into numbers and booleans, giving nothing for text that does not fit. The number
 * parsers trim first and share one template, which accepts a value only if it uses up the whole
 * text.
 */
#include "tables/TableValue.h"

#include "tables/EnumName.h"

#include <cmath>

namespace sp::TableValue {

namespace {
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

template <typename T>
std::optional<T> ParseWhole(std::string_view text) {
    // from_chars takes no leading plus sign; a single one is accepted as a sign.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // Without this check "+-5" would pass as -5 once the plus is removed; "+5" gives 5.
        if (!text.empty() && (text.front() == '+' || text.front() == '-')) return std::nullopt;
    }
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Rejects leftovers, as in "12a", and numbers out of range, as 3000000000 is for a 32-bit int.
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    // from_chars reads "nan" and "inf" as valid floating-point values, so they are turned away
    // here.
    if constexpr (std::is_floating_point_v<T>)
        if (std::isnan(value) || std::isinf(value)) return std::nullopt;
    return value;
}
}  // namespace

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

std::optional<int> ParseInt(std::string_view text) { return ParseWhole<int>(Trim(text)); }
std::optional<std::int64_t> ParseInt64(std::string_view text) { return ParseWhole<std::int64_t>(Trim(text)); }
std::optional<float> ParseFloat(std::string_view text) { return ParseWhole<float>(Trim(text)); }
std::optional<double> ParseDouble(std::string_view text) { return ParseWhole<double>(Trim(text)); }

std::optional<bool> ParseBool(std::string_view text) {
    text = Trim(text);
    if (EqualsIgnoreCase(text, "true")) return true;
    if (EqualsIgnoreCase(text, "false")) return false;
    return std::nullopt;
}

}  // namespace sp::TableValue
