/*
 * Holds ScanPlainJson against nlohmann's own SAX parser. Both read the same text into a Recorder,
 * which turns each callback into a string, so two runs can be compared as lists. A text is either
 * scanned to its end with the library's events, or given up as NotPlain after a leading part of
 * them at most. A last case has the handler end the scan.
 */
#include "platform/assets/PlainJsonScanner.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sp {
namespace {

using nlohmann::json;

// Writes every event down, so the scanner's can be held against the library parser's.
struct Recorder {
    std::vector<std::string> events;

    bool null() { return Add("null"); }
    bool boolean(bool value) { return Add(value ? "true" : "false"); }
    // The prefix keeps the number callbacks apart: a 0 delivered as signed gives "int 0" and fails
    // against "unsigned 0", though the value is the same.
    bool number_integer(json::number_integer_t value) { return Add(fmt::format("int {}", value)); }
    bool number_unsigned(json::number_unsigned_t value) { return Add(fmt::format("unsigned {}", value)); }
    // {:a} prints the exact binary value in hexadecimal, so a difference in the last bit shows.
    // The source spelling is recorded too and has to match.
    bool number_float(json::number_float_t value, const json::string_t& text) {
        return Add(fmt::format("float {:a} {}", value, text));
    }
    bool string(json::string_t& value) { return Add("string " + value); }
    bool binary(json::binary_t&) { return Add("binary"); }
    bool start_object(std::size_t) { return Add("{"); }
    bool key(json::string_t& value) { return Add("key " + value); }
    bool end_object() { return Add("}"); }
    bool start_array(std::size_t) { return Add("["); }
    bool end_array() { return Add("]"); }
    template <class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception&) {
        failed = true;
        return false;
    }

    // Returns true, which tells a SAX parser to go on; a false would end the parse.
    bool Add(std::string event) {
        events.push_back(std::move(event));
        return true;
    }
    bool failed = false;
};

TEST(PlainJsonScannerTest, GivesTheLibraryParsersEventsOrLeavesTheTextToIt) {
    struct Case {
        std::string text;
        // False covers valid JSON that the scanner declines, such as the escaped line break, as
        // well as broken JSON such as [1,].
        bool plain;
    };
    const Case cases[] = {
        {"{\n\"name\": \"Ring\",\n\"active\": false,\n\"position\": [\n-5.126,\n0,\n1e3\n],\n\"x\": null}", true},
        {R"({"a": {}, "b": [], "c": [[1, 2], {"d": true}], "e": ""})", true},
        {R"([0, -0, 7, -12, 123456789012345678, -123456789012345678, 0.1, -2.5E-3, 1E+2, 3e0])", true},
        {"  \t\r\n[1]\n ", true},
        {R"("text")", true},
        {R"([12345678901234567890, -9223372036854775809])", false},  // more digits than the fast path takes
        {R"([1e400])", false},
        {R"(["line\nbreak"])", false},
        {"[\"caf\xc3\xa9\"]", false},
        {"\xef\xbb\xbf[1]", false},
        {"[\"tab\there\"]", false},
        {"", false},
        {"[1,]", false},
        {R"({"a": 1,})", false},
        {R"({"a" 1})", false},
        {"[01]", false},
        {"[1.]", false},
        {"[.5]", false},
        {"[-]", false},
        {"[1e]", false},
        {"[tru]", false},
        {"[truex]", false},
        {"[1] [2]", false},
        {R"({"a": [1, 2})", false},
        {"[1] // note", false},
    };
    for (const auto& c : cases) {
        Recorder scanned;
        const PlainScan result = ScanPlainJson(c.text, scanned);
        Recorder library;
        const bool parsed = json::sax_parse(c.text, &library);
        if (c.plain) {
            EXPECT_EQ(result, PlainScan::Done) << c.text;
            EXPECT_TRUE(parsed) << c.text;
            EXPECT_EQ(scanned.events, library.events) << c.text;
        } else {
            EXPECT_EQ(result, PlainScan::NotPlain) << c.text;
            // What was delivered before giving up is what the library delivers too.
            ASSERT_LE(scanned.events.size(), library.events.size()) << c.text;
            // Reads as many library events as were scanned, so the length check above has to end
            // the test first when the library has fewer.
            EXPECT_TRUE(std::equal(scanned.events.begin(), scanned.events.end(), library.events.begin())) << c.text;
        }
    }
}

TEST(PlainJsonScannerTest, AHandlerCanStopIt) {
    // This key hides Recorder's, which is not virtual, so it takes effect only when called through
    // the handler's own type.
    struct StopAtKey : Recorder {
        bool key(json::string_t&) { return false; }
    } handler;
    EXPECT_EQ(ScanPlainJson(R"({"a": 1})", handler), PlainScan::Stopped);
    // The brace came before the key, and the hiding key records nothing, so one event remains.
    EXPECT_EQ(handler.events, std::vector<std::string>{"{"});
}

}  // namespace
}  // namespace sp
