#pragma once

#include "core/TavrelException.h"
#include "core/TypeName.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <variant>

namespace sp::Utility {

// One value of a composite format.
class FormatArg {
public:
    using Value = std::variant<std::int64_t, double, float, bool, std::string>;

    FormatArg(int v) : value_(std::int64_t{v}), is32_(true) {}
    FormatArg(unsigned v) : value_(std::int64_t{v}), is32_(true) {}
    FormatArg(long v) : value_(std::int64_t{v}) {}
    FormatArg(long long v) : value_(std::int64_t{v}) {}
    FormatArg(double v) : value_(v) {}
    FormatArg(float v) : value_(v) {}
    FormatArg(bool v) : value_(v) {}
    FormatArg(const char* v) : value_(std::string(v ? v : "")) {}
    FormatArg(std::string v) : value_(std::move(v)) {}
    FormatArg(std::string_view v) : value_(std::string(v)) {}

    const Value& Get() const { return value_; }
    // 32-bit integers print their hexadecimal negative values with 8 digits, others with 16.
    bool Is32Bit() const { return is32_; }

private:
    Value value_;
    bool is32_ = false;
};

// Text formatting with the composite format of the game's texts: "{index[,alignment][:format]}"
// placeholders, "{{" and "}}" for braces. Numeric formats: D, X, N, F, E, G (any case, optional
// precision, e.g. D2, X2, N0, F1); texts and booleans ignore the format. "." is the decimal point
// and "," the group separator; halfway digits round away from zero.
class Text {
public:
    // A null format raises TavrelException("Format is invalid"); a bad placeholder, an index
    // without a value or an unknown format raises TavrelException too.
    template <typename First, typename... Rest>
    static std::string Format(const char* format, const First& first, const Rest&... rest) {
        if (!format) throw TavrelException("Format is invalid");
        const FormatArg args[] = {FormatArg(first), FormatArg(rest)...};
        return FormatList(format, args);
    }
    template <typename First, typename... Rest>
    static std::string Format(const std::string& format, const First& first, const Rest&... rest) {
        const FormatArg args[] = {FormatArg(first), FormatArg(rest)...};
        return FormatList(format, args);
    }
    static std::string FormatList(std::string_view format, std::span<const FormatArg> args);

    // The type's full name ("sp.CustomerMgr"), or "{type}.{name}" when name is not empty. A null
    // type raises TavrelException("Type is invalid").
    static std::string GetFullName(const std::type_info* type);
    static std::string GetFullName(const std::type_info* type, const std::string& name);
    template <typename T>
    static std::string GetFullName(const std::string& name) {
        return GetFullName(&typeid(T), name);
    }

    // One value written with a format and no alignment ("F1", "D2", "" for the default).
    static std::string FormatValue(const FormatArg& arg, std::string_view format);
};

}  // namespace sp::Utility
