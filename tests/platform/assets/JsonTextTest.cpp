#include "platform/assets/JsonText.h"

#include <gtest/gtest.h>

#include <string>

namespace sp {
namespace {

std::string Nested(int levels) { return std::string(levels, '[') + std::string(levels, ']'); }
// `levels` arrays opened, all but the outermost closed, then a comma with nothing after it.
std::string OpenThenComma(int levels) {
    std::string text(levels, '[');
    text.append(levels - 1, ']');
    return text += ',';
}

TEST(JsonTextTest, EveryFailureIsAnErrorTextNeverAnException) {
    struct Case {
        std::string text;
        const char* reason;  // empty: the text parses
    };
    const Case cases[] = {
        {R"({"speed": 4.5})", ""},
        {Nested(kMaxJsonDepth), ""},
        {Nested(kMaxJsonDepth + 1), "nested deeper than 256 levels"},
        {Nested(14000), "nested deeper than 256 levels"},
        // A level too deep is found where the parser reaches it, before a later syntax error.
        {OpenThenComma(kMaxJsonDepth + 1), "nested deeper than 256 levels"},
        {OpenThenComma(kMaxJsonDepth), "parse error"},
        {R"({"speed": 1e400})", "number overflow"},
        {R"({"speed": )", "parse error"},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto parsed = ParseJsonText(c.text, error);
        const std::string shown = c.text.substr(0, 40);
        if (*c.reason == '\0') {
            EXPECT_TRUE(parsed) << shown << ": " << error;
        } else {
            EXPECT_FALSE(parsed) << shown;
            EXPECT_NE(error.find(c.reason), std::string::npos) << shown << " -> " << error;
        }
    }
}

}  // namespace
}  // namespace sp
