/*
 * Formats single values and fills patterns with placeholders such as "{0,-6:F1}". FormatList
 * parses the pattern and passes each value to FormatValue, which picks a writer by the stored
 * type. For numbers ParseSpec first splits the specifier into a letter and a precision, and
 * RealText or IntegerText then chooses the layout. Real numbers start as std::to_chars output,
 * which does not depend on the locale, and are reshaped as text. Malformed patterns and unknown
 * number specifiers raise TavrelException.
 */
#include "core/Utility.h"

#include <array>
#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace sp::Utility {

namespace {

[[noreturn]] void BadFormat(std::string_view why, std::string_view format) {
    throw TavrelException("Format \"" + std::string(format) + "\" is not valid: " + std::string(why));
}

struct NumberSpec {
    char kind = 0;  // upper-case letter, 0 for the default format
    bool lower = false;
    int precision = -1;  // -1 when the format gives none
};

NumberSpec ParseSpec(std::string_view format) {
    NumberSpec numberFormat;
    if (format.empty()) return numberFormat;
    const char letter = format.front();
    // The length limit leaves at most nine characters for the precision, so its value fits an int.
    if (!std::isalpha(static_cast<unsigned char>(letter)) || format.size() > 10)
        throw TavrelException("Format specifier \"" + std::string(format) + "\" is not known");
    numberFormat.kind = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    // "f3" gives kind 'F', lower true and precision 3. The case matters later for the exponent
    // letter and for hexadecimal digits.
    numberFormat.lower = letter != numberFormat.kind;
    if (format.size() > 1) {
        int precision = 0;
        const char* begin = format.data() + 1;
        const char* end = format.data() + format.size();
        const auto [ptr, ec] = std::from_chars(begin, end, precision);
        // from_chars accepts a minus sign, so "F-1" has to be refused by the test for a negative
        // value.
        if (ec != std::errc{} || ptr != end || precision < 0)
            throw TavrelException("Format specifier \"" + std::string(format) + "\" is not known");
        numberFormat.precision = precision;
    }
    return numberFormat;
}

std::string ToChars(double value, std::chars_format fmt, int precision) {
    // Room for any double's digits (309 before the point) and the precision: the usual short texts
    // are written on the stack and fit the string's own storage.
    const auto room = static_cast<std::size_t>(350 + precision);
    // Precisions up to 162 use the stack, since 350 + 162 = 512. The room covers sign, digits,
    // point and exponent, so the error code of to_chars is not consulted.
    if (char stack[512]; room <= sizeof stack) {
        const auto result = std::to_chars(stack, stack + room, value, fmt, precision);
        return std::string(stack, result.ptr);
    }
    std::string buffer(room, '\0');
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, fmt, precision);
    buffer.resize(static_cast<std::size_t>(result.ptr - buffer.data()));
    return buffer;
}

// Drops the sign of a text that shows only zeros ("-0.0" becomes "0.0").
void DropNegativeZero(std::string& text) {
    if (text.empty() || text.front() != '-') return;
    for (std::size_t i = 1; i < text.size(); ++i)
        if (text[i] != '0' && text[i] != '.') return;
    text.erase(0, 1);
}

// Adds one unit of the last digit to a decimal text, away from zero ("-1.99" becomes "-2.00").
void IncrementMagnitude(std::string& text) {
    const std::size_t first = text.front() == '-' ? 1 : 0;
    // Runs from the last digit to the first and stops at the first digit that can take the unit;
    // each 9 on the way becomes 0 and carries on.
    for (std::size_t i = text.size(); i-- > first;) {
        if (text[i] == '.') continue;
        if (text[i] != '9') {
            ++text[i];
            return;
        }
        text[i] = '0';
    }
    // Reached when every digit was a 9: "-9.9" has become "-0.0" by now and ends as "-10.0".
    text.insert(first, 1, '1');
}

std::string FixedText(double value, int precision) {
    const double magnitude = std::fabs(value);
    // A value exactly halfway between two results has exactly precision + 1 fractional bits
    // (its expansion then ends in that decimal place with a 5); those round away from zero.
    const double scaledUp = std::ldexp(magnitude, precision + 1);
    const double scaled = std::ldexp(magnitude, precision);
    // For 0.125 with two decimals, scaledUp is 1 and scaled is 0.5, so this is a true half. 1.005
    // is stored slightly below its decimal value and is not one; to_chars rounds it correctly by
    // itself.
    const bool halfway = std::floor(scaledUp) == scaledUp && std::floor(scaled) != scaled;
    std::string text;
    if (halfway) {
        // to_chars would round a half to the even digit. Writing one more decimal gives the exact
        // text "0.125"; cutting the 5 and adding one unit gives "0.13".
        text = ToChars(value, std::chars_format::fixed, precision + 1);
        text.pop_back();
        // Without decimals the point is left over: "2.5" becomes "2." and then "2", which is
        // raised to "3".
        if (precision == 0) text.pop_back();
        IncrementMagnitude(text);
    } else {
        text = ToChars(value, std::chars_format::fixed, precision);
    }
    // Done after rounding, because a value such as -0.04 becomes a zero only when it is cut to one
    // decimal.
    DropNegativeZero(text);
    return text;
}

std::string GroupThousands(std::string text) {
    const std::size_t first = text.front() == '-' ? 1 : 0;
    std::size_t end = text.find('.');
    if (end == std::string::npos) end = text.size();
    // Works from right to left, so an inserted comma does not shift the places still to come.
    // "-1234567.50" becomes "-1234,567.50" and then "-1,234,567.50". The bound prevents a comma in
    // front of the first digit.
    for (std::size_t i = end; i > first + 3;) {
        i -= 3;
        text.insert(i, 1, ',');
    }
    return text;
}

std::string ExponentPart(int exponent, int minDigits, bool lower) {
    std::string digits = std::to_string(std::abs(exponent));
    // Exponent 14 becomes "E+014" with three digits and "E+14" with two.
    if (static_cast<int>(digits.size()) < minDigits) digits.insert(0, minDigits - digits.size(), '0');
    return std::string(1, lower ? 'e' : 'E') + (exponent < 0 ? '-' : '+') + digits;
}

// Splits a scientific text ("-1.2345e+14") into sign, digits ("12345") and exponent (14).
void SplitScientific(const std::string& text, bool& negative, std::string& digits, int& exponent) {
    negative = text.front() == '-';
    // The text must contain an exponent, so callers pass finite values; RealText filters out the
    // others.
    const std::size_t e = text.find('e');
    digits.clear();
    for (std::size_t i = negative ? 1 : 0; i < e; ++i)
        if (text[i] != '.') digits += text[i];
    // atoi understands the sign, so "e-05" gives -5.
    exponent = std::atoi(text.c_str() + e + 1);
}

std::string ExponentText(double value, int precision, bool lower) {
    bool negative = false;
    std::string digits;
    int exponent = 0;
    SplitScientific(ToChars(value, std::chars_format::scientific, precision), negative, digits, exponent);
    // Negative zero carries a sign in the raw text, which is dropped here.
    std::string text = negative && value != 0 ? "-" : "";
    text += digits.substr(0, 1);
    if (digits.size() > 1) text.append(1, '.').append(digits, 1);
    // With precision 6, 1234.5 has the digits "1234500" and becomes "1.234500E+003".
    return text + ExponentPart(exponent, 3, lower);
}

// The general format: the shortest text that reads back as the value (precision 0), or the value
// rounded to `precision` significant digits; scientific for very large and very small values.
std::string GeneralText(double value, int precision, bool isFloat, bool lower) {
    std::string raw;
    if (precision > 0) {
        // Scientific precision counts the digits after the point, and one significant digit stands
        // before it.
        raw = ToChars(value, std::chars_format::scientific, precision - 1);
    } else {
        char buffer[64];
        // The value was widened from a float. Narrowing it again gives "0.1" for 0.1f, where the
        // shortest text of the double would show the digits of the float's error.
        const auto result = isFloat ? std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(value),
                                                    std::chars_format::scientific)
                                    : std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
        raw.assign(buffer, result.ptr);
    }
    bool negative = false;
    std::string digits;
    int exponent = 0;
    SplitScientific(raw, negative, digits, exponent);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    // From this exponent on the scientific form is used: 123456 with three significant digits has
    // exponent 5 and becomes "1.23E+05".
    const int limit = precision > 0 ? precision : (isFloat ? 7 : 15);
    std::string text = negative && value != 0 ? "-" : "";
    if (exponent >= limit || exponent < -4) {
        text += digits.substr(0, 1);
        if (digits.size() > 1) text.append(1, '.').append(digits, 1);
        return text + ExponentPart(exponent, 2, lower);
    }
    // For 0.00123 the exponent is -3 and the digits are "123", so two zeros follow the point.
    if (exponent < 0) return text + "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    const auto intDigits = static_cast<std::size_t>(exponent) + 1;
    // 1200 has the digits "12" and exponent 3, so two zeros fill up the four integer places.
    if (digits.size() <= intDigits) return text + digits + std::string(intDigits - digits.size(), '0');
    return text + digits.substr(0, intDigits) + "." + digits.substr(intDigits);
}

std::string RealText(double value, bool isFloat, const NumberSpec& numberFormat, std::string_view format) {
    // Handled before the letter is looked at, because the writers below expect digits. For these
    // values an unsuitable specifier is therefore not reported.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    switch (numberFormat.kind) {
        case 0:
        // 'R' ignores a precision, and "G0" below behaves like a plain 'G'.
        case 'R': return GeneralText(value, 0, isFloat, false);
        case 'G': return GeneralText(value, numberFormat.precision < 0 ? 0 : numberFormat.precision, isFloat, numberFormat.lower);
        case 'F': return FixedText(value, numberFormat.precision < 0 ? 2 : numberFormat.precision);
        case 'N': return GroupThousands(FixedText(value, numberFormat.precision < 0 ? 2 : numberFormat.precision));
        case 'E': return ExponentText(value, numberFormat.precision < 0 ? 6 : numberFormat.precision, numberFormat.lower);
        default: throw TavrelException("Format specifier \"" + std::string(format) + "\" does not apply to a number");
    }
}

std::string IntegerText(std::int64_t value, bool is32, const NumberSpec& numberFormat, std::string_view format) {
    switch (numberFormat.kind) {
        case 0:
        // 'G' ignores its precision for integers.
        case 'G': return std::to_string(value);
        case 'D': {
            // Negating in unsigned arithmetic also works for the smallest 64-bit value, whose
            // positive counterpart does not fit the signed type.
            std::string digits = std::to_string(value < 0 ? -static_cast<std::uint64_t>(value)
                                                          : static_cast<std::uint64_t>(value));
            // The padding counts digits without the sign, so -5 with "D3" gives "-005".
            if (static_cast<int>(digits.size()) < numberFormat.precision) digits.insert(0, numberFormat.precision - digits.size(), '0');
            return value < 0 ? "-" + digits : digits;
        }
        case 'X': {
            // Negative values show their two's complement in their own width: a 32-bit -1 gives
            // eight F digits, a 64-bit one sixteen.
            const std::uint64_t bits =
                is32 ? static_cast<std::uint32_t>(value) : static_cast<std::uint64_t>(value);
            char buffer[32];
            const auto result = std::to_chars(buffer, buffer + sizeof buffer, bits, 16);
            std::string digits(buffer, result.ptr);
            if (!numberFormat.lower)
                for (char& c : digits) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            if (static_cast<int>(digits.size()) < numberFormat.precision) digits.insert(0, numberFormat.precision - digits.size(), '0');
            return digits;
        }
        case 'F':
        case 'N':
        // These go through double, so integers beyond 2^53 may lose their last digits.
        case 'E': return RealText(static_cast<double>(value), false, numberFormat, format);
        default: throw TavrelException("Format specifier \"" + std::string(format) + "\" is not known");
    }
}

std::size_t CodePoints(std::string_view text) {
    std::size_t count = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so padding counts
    // characters with accents once and not per byte.
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    return count;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads up to six digits at pos; -1 when there are none.
int ReadNumber(std::string_view format, std::size_t& pos) {
    // Six digits cannot overflow an int. A seventh stays unread, and FormatList then reports an
    // unclosed placeholder.
    const std::size_t start = pos;
    int value = 0;
    while (pos < format.size() && IsDigit(format[pos]) && pos - start < 6) value = value * 10 + (format[pos++] - '0');
    return pos == start ? -1 : value;
}

void SkipSpaces(std::string_view format, std::size_t& pos) {
    while (pos < format.size() && format[pos] == ' ') ++pos;
}

std::string& CachedStringBuilder() {
    // Allocated once and reused, so the text has to be copied out before the next FormatList call
    // clears it.
    static std::string buffer = [] {
        std::string b;
        b.reserve(1204);
        return b;
    }();
    return buffer;
}

}  // namespace

std::string Text::FormatValue(const FormatArg& arg, std::string_view format) {
    return std::visit(
        [&](const auto& value) -> std::string {
            using V = std::decay_t<decltype(value)>;
            // Strings and booleans ignore the format, which is not even checked for them.
            if constexpr (std::is_same_v<V, std::string>) return value;
            else if constexpr (std::is_same_v<V, bool>) return value ? "True" : "False";
            else if constexpr (std::is_same_v<V, std::int64_t>) return IntegerText(value, arg.Is32Bit(), ParseSpec(format), format);
            else return RealText(static_cast<double>(value), std::is_same_v<V, float>, ParseSpec(format), format);
        },
        arg.Get());
}

std::string Text::FormatList(std::string_view format, std::span<const FormatArg> args) {
    std::string& out = CachedStringBuilder();
    out.clear();
    std::size_t pos = 0;
    while (pos < format.size()) {
        const char c = format[pos];
        if (c == '}') {
            // Doubled braces stand for one literal brace: "{{0}}" gives "{0}" and uses no value.
            if (pos + 1 < format.size() && format[pos + 1] == '}') {
                out += '}';
                pos += 2;
                continue;
            }
            BadFormat("a lone '}'", format);
        }
        if (c != '{') {
            out += c;
            ++pos;
            continue;
        }
        if (pos + 1 < format.size() && format[pos + 1] == '{') {
            out += '{';
            pos += 2;
            continue;
        }
        ++pos;
        const int index = ReadNumber(format, pos);
        if (index < 0) BadFormat("a placeholder needs an index", format);
        SkipSpaces(format, pos);
        int width = 0;
        bool leftAlign = false;
        if (pos < format.size() && format[pos] == ',') {
            ++pos;
            SkipSpaces(format, pos);
            // A minus sign pads on the right: "{0,-6:F1}" with 2.5 gives "2.5" and three spaces.
            if (pos < format.size() && format[pos] == '-') {
                leftAlign = true;
                ++pos;
            }
            width = ReadNumber(format, pos);
            if (width < 0) BadFormat("an alignment needs a number", format);
            SkipSpaces(format, pos);
        }
        std::string_view numberFormat;
        if (pos < format.size() && format[pos] == ':') {
            // The specifier runs to the next brace of either kind. An opening brace fails the
            // check below, so placeholders cannot be nested.
            const std::size_t start = ++pos;
            while (pos < format.size() && format[pos] != '}' && format[pos] != '{') ++pos;
            numberFormat = format.substr(start, pos - start);
        }
        if (pos >= format.size() || format[pos] != '}') BadFormat("an unclosed placeholder", format);
        ++pos;
        if (static_cast<std::size_t>(index) >= args.size())
            BadFormat("index " + std::to_string(index) + " has no value", format);
        // Built as a separate string because its length decides the padding in front. FormatValue
        // must not call FormatList, which would clear the text gathered so far.
        std::string value = FormatValue(args[static_cast<std::size_t>(index)], numberFormat);
        const std::size_t length = CodePoints(value);
        // The comparison guards the unsigned subtraction, which would wrap around for a value
        // longer than the width. Such a value is written in full.
        const std::size_t pad = static_cast<std::size_t>(width) > length ? width - length : 0;
        if (!leftAlign) out.append(pad, ' ');
        out += value;
        if (leftAlign) out.append(pad, ' ');
    }
    return out;
}

std::string Text::GetFullName(const std::type_info* type) {
    if (!type) throw TavrelException("Type is invalid");
    return FullTypeName(*type);
}

std::string Text::GetFullName(const std::type_info* type, const std::string& name) {
    // Runs before the name is examined, so a null type throws even when the name is empty.
    const std::string full = GetFullName(type);
    return name.empty() ? full : FormatList("{0}.{1}", std::array<FormatArg, 2>{full, name});
}

}  // namespace sp::Utility
