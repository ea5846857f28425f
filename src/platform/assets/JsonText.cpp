#include "platform/assets/JsonText.h"

#include <fmt/format.h>

namespace sp {

namespace {
struct TooDeep {};
}  // namespace

std::optional<nlohmann::json> ParseJsonText(std::string_view text, std::string& error) {
    using nlohmann::json;
    const json::parser_callback_t boundDepth = [](int depth, json::parse_event_t event, json&) {
        const bool opens = event == json::parse_event_t::object_start || event == json::parse_event_t::array_start;
        if (opens && depth >= kMaxJsonDepth) throw TooDeep{};
        return true;
    };
    try {
        return json::parse(text, boundDepth);
    } catch (const TooDeep&) {
        error = fmt::format("nested deeper than {} levels", kMaxJsonDepth);
    } catch (const json::exception& e) {
        error = e.what();
    }
    return std::nullopt;
}

}  // namespace sp
