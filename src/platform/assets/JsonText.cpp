/*
 * Parses JSON text into a value in one pass: the library's parser sends its events to
 * BoundedBuilder, which counts the open containers and passes each event on to the library's value
 * builder. Faults leave the parser as exceptions, and ParseJsonText turns them into an empty
 * result with an error text.
 */
#include "platform/assets/JsonText.h"

#include <fmt/format.h>

namespace sp {

namespace {
using nlohmann::json;

struct TooDeep {};

// The library's own value builder, refusing to open a level past the bound. A parser callback
// would do the same but is called for every value, which makes parsing a large file much slower.
class BoundedBuilder {
public:
    // The true makes the builder throw on a syntax fault; ParseJsonText depends on this, as it
    // ignores what sax_parse returns.
    explicit BoundedBuilder(json& result) : builder(result, true) {}

    bool null() { return builder.null(); }
    bool boolean(bool value) { return builder.boolean(value); }
    bool number_integer(json::number_integer_t value) { return builder.number_integer(value); }
    bool number_unsigned(json::number_unsigned_t value) { return builder.number_unsigned(value); }
    bool number_float(json::number_float_t value, const json::string_t& text) {
        return builder.number_float(value, text);
    }
    bool string(json::string_t& value) { return builder.string(value); }
    bool binary(json::binary_t& value) { return builder.binary(value); }
    bool start_object(std::size_t elements) { return Open() && builder.start_object(elements); }
    bool key(json::string_t& value) { return builder.key(value); }
    bool end_object() {
        --depth;
        return builder.end_object();
    }
    bool start_array(std::size_t elements) { return Open() && builder.start_array(elements); }
    bool end_array() {
        --depth;
        return builder.end_array();
    }
    template <class Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception& exception) {
        return builder.parse_error(position, token, exception);
    }

private:
    bool Open() {
        // Objects and arrays share one count, raised before the test: 256 containers inside each
        // other pass and the 257th throws before the builder sees it.
        if (++depth > kMaxJsonDepth) throw TooDeep{};
        return true;
    }

    nlohmann::detail::json_sax_dom_parser<json> builder;
    int depth = 0;
};
}  // namespace

std::optional<nlohmann::json> ParseJsonText(std::string_view text, std::string& error) {
    try {
        json result;
        BoundedBuilder builder(result);
        json::sax_parse(text, &builder);
        return result;
    } catch (const TooDeep&) {
        // TooDeep is no json::exception, so it needs its own handler and wording.
        error = fmt::format("nested deeper than {} levels", kMaxJsonDepth);
    } catch (const json::exception& e) {
        error = e.what();
    }
    return std::nullopt;
}

}  // namespace sp
