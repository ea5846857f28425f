#include "core/LocalSave.h"

#include "platform/log/Log.h"
#include "platform/store/MemoryStore.h"

#include <fmt/compile.h>
#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <optional>

namespace sp {

namespace {

KeyValueStore* current = nullptr;

MemoryStore& FallbackStore() {
    static MemoryStore store;
    return store;
}

// Written as text through a buffer on the stack: amounts change every frame.
template <typename Number>
void SetFormatted(const std::string& key, Number value) {
    fmt::memory_buffer text;
    fmt::format_to(std::back_inserter(text), FMT_COMPILE("{}"), value);
    LocalSave::Store().SetText(key, std::string_view(text.data(), text.size()));
}

// The text fmt's "{}" gives a finite, nonzero double, laid out here from the shortest digits that
// read back to it (the standard library's scientific form finds them), which spares fmt's general
// float writer on every paid visit: a plain number from 1e-4 up to below 1e16, else one digit, the
// rest after a point, and an exponent of at least two digits. `out` has room for TEXT_ROOM
// characters; returns the length.
std::size_t ShortestText(double value, char* out) {
    char* p = out;
    if (std::signbit(value)) {
        *p++ = '-';
        value = -value;
    }
    // "d.ddde+XX": the significant digits and the power of ten of the first one.
    char scientific[TEXT_ROOM];
    const char* end = std::to_chars(scientific, scientific + sizeof scientific, value, std::chars_format::scientific).ptr;
    const char* mark = std::find(static_cast<const char*>(scientific), end, 'e');
    char digits[TEXT_ROOM];
    int count = 0;
    for (const char* c = scientific; c != mark; ++c)
        if (*c != '.') digits[count++] = *c;
    int exponent = 0;
    std::from_chars(mark + (mark[1] == '+' ? 2 : 1), end, exponent);
    const int lastExponent = exponent - count + 1;  // of the last digit
    const auto copy = [&p](const char* from, int n) {
        std::memcpy(p, from, static_cast<std::size_t>(n));
        p += n;
    };
    if (exponent < -4 || exponent >= 16) {
        *p++ = digits[0];
        if (count > 1) {
            *p++ = '.';
            copy(digits + 1, count - 1);
        }
        *p++ = 'e';
        int magnitude = exponent;
        *p++ = magnitude < 0 ? '-' : '+';
        if (magnitude < 0) magnitude = -magnitude;
        if (magnitude >= 100) {
            *p++ = static_cast<char>('0' + magnitude / 100);
            magnitude %= 100;
        }
        *p++ = static_cast<char>('0' + magnitude / 10);
        *p++ = static_cast<char>('0' + magnitude % 10);
    } else if (lastExponent >= 0) {
        copy(digits, count);
        p = std::fill_n(p, lastExponent, '0');
    } else if (exponent >= 0) {
        copy(digits, exponent + 1);
        *p++ = '.';
        copy(digits + exponent + 1, count - exponent - 1);
    } else {
        *p++ = '0';
        *p++ = '.';
        p = std::fill_n(p, -exponent - 1, '0');
        copy(digits, count);
    }
    return static_cast<std::size_t>(p - out);
}

// Reads the stored value with `parse`, which says why when it cannot. An unreadable value is taken
// from the newest backup that holds it readable and written back, so one bad byte loses nothing;
// with none, the caller's default is used. Both are logged with the key.
template <typename T, typename Parse>
std::optional<T> ReadWith(const std::string& key, Parse parse) {
    KeyValueStore& store = LocalSave::Store();
    const auto value = store.Get(key);
    if (!value) return std::nullopt;
    std::string why;
    if (auto parsed = parse(*value, &why)) return parsed;
    for (const auto& kept : store.BackupValues(key)) {
        std::string ignored;
        if (auto parsed = parse(kept.value, &ignored)) {
            Log::Error("LocalSave: key \"{}\" {}; took its value from {}", key, why, kept.source);
            store.Set(key, kept.value);
            return parsed;
        }
    }
    Log::Error("LocalSave: key \"{}\" {}; using the default", key, why);
    return std::nullopt;
}

template <typename T>
std::optional<T> AsKind(const StoreValue& value, std::string* why) {
    if (const T* typed = std::get_if<T>(&value)) return *typed;
    *why = fmt::format("holds a {} value but was read as {}", StoreKindName(value),
                       StoreKindName(StoreValue(std::in_place_type<T>)));
    return std::nullopt;
}

template <typename T>
std::optional<T> Read(const std::string& key) {
    return ReadWith<T>(key, AsKind<T>);
}

// Parses the whole text as a number; leading spaces, "+" or trailing characters fail.
template <typename T>
std::optional<T> ParseWhole(const std::string& text) {
    T result{};
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, result);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return result;
}

template <typename T>
T ReadNumberText(const std::string& key, T defaultValue, std::string_view what) {
    const auto number = ReadWith<T>(key, [what](const StoreValue& value, std::string* why) -> std::optional<T> {
        const auto text = AsKind<std::string>(value, why);
        if (!text) return std::nullopt;
        if (const auto parsed = ParseWhole<T>(*text)) return parsed;
        *why = fmt::format("holds \"{}\", which is not a {}", *text, what);
        return std::nullopt;
    });
    return number.value_or(defaultValue);
}

}  // namespace

void LocalSave::SetStore(KeyValueStore* store) { current = store; }

KeyValueStore& LocalSave::Store() { return current != nullptr ? *current : FallbackStore(); }

int LocalSave::GetInt(const std::string& key, int defaultValue) {
    return Read<std::int32_t>(key).value_or(defaultValue);
}

float LocalSave::GetFloat(const std::string& key, float defaultValue) {
    return Read<float>(key).value_or(defaultValue);
}

std::string LocalSave::GetString(const std::string& key, const std::string& defaultValue) {
    return Read<std::string>(key).value_or(defaultValue);
}

bool LocalSave::GetBool(const std::string& key, bool defaultValue) {
    return GetInt(key, defaultValue ? 1 : 0) == 1;
}

double LocalSave::GetDouble(const std::string& key, double defaultValue) {
    return ReadNumberText<double>(key, defaultValue, "number");
}

std::int64_t LocalSave::GetLong(const std::string& key, std::int64_t defaultValue) {
    return ReadNumberText<std::int64_t>(key, defaultValue, "64-bit integer");
}

bool LocalSave::HasKey(const std::string& key) { return Store().Has(key); }

void LocalSave::SetInt(const std::string& key, int value) { Store().Set(key, std::int32_t{value}); }

void LocalSave::SetFloat(const std::string& key, float value) { Store().Set(key, value); }

void LocalSave::SetString(const std::string& key, const std::string& value) { Store().SetText(key, value); }

void LocalSave::SetBool(const std::string& key, bool value) { SetInt(key, value ? 1 : 0); }

void LocalSave::SetDouble(const std::string& key, double value) {
    if (std::isnan(value)) {
        Log::Error("LocalSave: refusing to write NaN to key \"{}\"; keeping the stored value", key);
        return;
    }
    // A whole amount of magnitude below 2^53 (money, mostly) is written as its integer: neighbouring
    // doubles there are at most one apart, so no shorter digit string reads back to it, and below
    // 1e16 fmt writes it without point or exponent; the integer text is therefore the same text,
    // made without the search for the shortest digits. -0 keeps its sign through fmt.
    constexpr double EXACT_LIMIT = 9007199254740992.0;
    if (std::fabs(value) < EXACT_LIMIT && (value != 0.0 || !std::signbit(value))) {
        const auto whole = static_cast<std::int64_t>(value);
        if (static_cast<double>(whole) == value) {
            const fmt::format_int text(whole);
            Store().SetText(key, std::string_view(text.data(), text.size()));
            return;
        }
    }
    // fmt's default form is locale-independent and the shortest text that reads back identically.
    if (value != 0.0 && std::isfinite(value)) {
        char text[TEXT_ROOM];
        Store().SetText(key, std::string_view(text, ShortestText(value, text)));
        return;
    }
    SetFormatted(key, value);
}

void LocalSave::SetLong(const std::string& key, std::int64_t value) { SetFormatted(key, value); }

void LocalSave::DeleteAll() { Store().DeleteAll(); }

}  // namespace sp
