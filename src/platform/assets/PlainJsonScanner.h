#pragma once

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <system_error>
#include <vector>

namespace sp {

enum class PlainScan {
    Done,      // the whole text was read, every event delivered
    Stopped,   // the handler asked to stop
    NotPlain,  // the text goes beyond the plain form; read it again with the library's parser
};

// Drives a JSON event handler (the library's SAX interface) over text in the plain form the
// resource files are written in: strings of printable ASCII without escapes, integers of at most
// 18 digits, numbers that fit a double. The library's own parser keeps every character of a token
// for its messages, which makes reading a large file several times slower. At anything else
// (escapes, other bytes, a syntax fault, a number out of range) it gives NotPlain: the events up to
// that point are exactly those the library would have delivered, so the caller starts again with a
// fresh handler and the library's parser, which takes all JSON and words every fault.
template <typename Sax>
PlainScan ScanPlainJson(std::string_view text, Sax& sax) {
    using json = nlohmann::json;
    constexpr auto unknownSize = static_cast<std::size_t>(-1);
    const char* p = text.data();
    const char* const end = p + text.size();
    json::string_t buffer;
    std::vector<char> open;  // '{' or '[' for every container still open

    const auto skipSpace = [&] {
        while (p != end && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t')) ++p;
    };
    const auto isDigit = [&] { return p != end && *p >= '0' && *p <= '9'; };
    const auto skipDigits = [&] {
        while (isDigit()) ++p;
    };
    // The string whose opening quote was read, into `buffer`; false when it is not plain.
    const auto readString = [&] {
        const char* const start = p;
        for (; p != end; ++p) {
            const auto c = static_cast<unsigned char>(*p);
            if (c == '"') {
                buffer.assign(start, p);
                ++p;
                return true;
            }
            if (c == '\\' || c < 0x20 || c >= 0x80) return false;
        }
        return false;
    };
    const auto literal = [&](std::string_view word) {
        if (static_cast<std::size_t>(end - p) < word.size() || std::memcmp(p, word.data(), word.size()) != 0)
            return false;
        p += word.size();
        return true;
    };

    enum class Next { Value, AfterValue, Key } next = Next::Value;
    for (;;) {
        skipSpace();
        if (next == Next::Key) {
            if (p == end || *p != '"') return PlainScan::NotPlain;
            ++p;
            if (!readString()) return PlainScan::NotPlain;
            skipSpace();
            if (p == end || *p != ':') return PlainScan::NotPlain;
            ++p;
            if (!sax.key(buffer)) return PlainScan::Stopped;
            next = Next::Value;
            continue;
        }
        if (next == Next::AfterValue) {
            if (open.empty()) return p == end ? PlainScan::Done : PlainScan::NotPlain;
            if (p == end) return PlainScan::NotPlain;
            const bool inObject = open.back() == '{';
            if (*p == ',') {
                ++p;
                next = inObject ? Next::Key : Next::Value;
                continue;
            }
            if (*p != (inObject ? '}' : ']')) return PlainScan::NotPlain;
            ++p;
            open.pop_back();
            if (!(inObject ? sax.end_object() : sax.end_array())) return PlainScan::Stopped;
            continue;
        }
        if (p == end) return PlainScan::NotPlain;
        bool accepted = true;
        next = Next::AfterValue;
        switch (*p) {
            case '{':
                ++p;
                if (!sax.start_object(unknownSize)) return PlainScan::Stopped;
                skipSpace();
                if (p != end && *p == '}') {
                    ++p;
                    accepted = sax.end_object();
                } else {
                    open.push_back('{');
                    next = Next::Key;
                }
                break;
            case '[':
                ++p;
                if (!sax.start_array(unknownSize)) return PlainScan::Stopped;
                skipSpace();
                if (p != end && *p == ']') {
                    ++p;
                    accepted = sax.end_array();
                } else {
                    open.push_back('[');
                    next = Next::Value;
                }
                break;
            case '"':
                ++p;
                if (!readString()) return PlainScan::NotPlain;
                accepted = sax.string(buffer);
                break;
            case 't':
                if (!literal("true")) return PlainScan::NotPlain;
                accepted = sax.boolean(true);
                break;
            case 'f':
                if (!literal("false")) return PlainScan::NotPlain;
                accepted = sax.boolean(false);
                break;
            case 'n':
                if (!literal("null")) return PlainScan::NotPlain;
                accepted = sax.null();
                break;
            default: {
                const char* const start = p;
                const bool negative = *p == '-';
                if (negative) ++p;
                if (!isDigit()) return PlainScan::NotPlain;
                if (*p == '0')
                    ++p;
                else
                    skipDigits();
                const char* const digitsEnd = p;
                bool fraction = false;
                if (p != end && *p == '.') {
                    ++p;
                    if (!isDigit()) return PlainScan::NotPlain;
                    skipDigits();
                    fraction = true;
                }
                if (p != end && (*p == 'e' || *p == 'E')) {
                    ++p;
                    if (p != end && (*p == '+' || *p == '-')) ++p;
                    if (!isDigit()) return PlainScan::NotPlain;
                    skipDigits();
                    fraction = true;
                }
                if (fraction) {
                    double value = 0;
                    const auto [stop, fault] = std::from_chars(start, p, value);
                    if (fault != std::errc{} || stop != p || !std::isfinite(value)) return PlainScan::NotPlain;
                    buffer.assign(start, p);
                    accepted = sax.number_float(value, buffer);
                    break;
                }
                const char* const digits = negative ? start + 1 : start;
                if (digitsEnd - digits > 18) return PlainScan::NotPlain;
                std::int64_t value = 0;
                for (const char* d = digits; d != digitsEnd; ++d) value = value * 10 + (*d - '0');
                accepted = negative ? sax.number_integer(-value)
                                    : sax.number_unsigned(static_cast<json::number_unsigned_t>(value));
                break;
            }
        }
        if (!accepted) return PlainScan::Stopped;
    }
}

}  // namespace sp
