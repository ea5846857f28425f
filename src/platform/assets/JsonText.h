#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace sp {

// Resource files never nest this deep; the bound keeps a damaged file from exhausting the stack
// of everything that walks or copies the parsed value.
inline constexpr int kMaxJsonDepth = 256;

// Parses the JSON text of a resource file. Nothing, and `error` set, when the text is not JSON,
// holds a number no double can hold, or nests deeper than kMaxJsonDepth; never throws.
std::optional<nlohmann::json> ParseJsonText(std::string_view text, std::string& error);

}  // namespace sp
