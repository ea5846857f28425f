#pragma once

#include "platform/store/KeyValueStore.h"

#include <concepts>
#include <cstdint>
#include <string>
#include <type_traits>

namespace sp {

class MemoryStore;

// A value that can name a key by its text form: a type with a ToString() member, or one for which
// a free ToString(value) is found (an enumeration declares `ToString(Enum)` returning the member's
// name next to it, so `LocalSave::GetInt(MapState::Lock, 0)` reads the key "Lock").
template <typename T>
concept KeyTextSource = !std::is_convertible_v<const T&, std::string> &&
                        (requires(const T& obj) { { obj.ToString() } -> std::convertible_to<std::string>; } ||
                         requires(const T& obj) { { ToString(obj) } -> std::convertible_to<std::string>; });

template <KeyTextSource T>
std::string KeyText(const T& obj) {
    if constexpr (requires { { obj.ToString() } -> std::convertible_to<std::string>; }) {
        return obj.ToString();
    } else {
        return ToString(obj);
    }
}

// The game's view of the persistent store. Every operation takes effect at once on the current
// store; with none set, an internal memory store is used so code runs in tests without setup.
//
// Reading a key that holds another kind than asked for logs an error naming the key and returns
// the default. Doubles and 64-bit integers are kept as text:
// - a double is written as the shortest text that reads back to the identical value, always with
//   "." and never with group separators, whatever the locale; infinities are written "inf" and
//   "-inf" and read back as such; a NaN is refused (error logged, stored value left unchanged),
//   since no text reads back to an identical NaN;
// - a 64-bit integer is written in decimal with a leading "-" when negative.
// Both are read back strictly (the whole text must be the number); a text that does not parse
// logs an error naming the key and reads as the default, so a damaged save cannot crash the game.
class LocalSave {
public:
    // nullptr switches back to the internal memory store.
    static void SetStore(KeyValueStore* store);
    static KeyValueStore& Store();

    static int GetInt(const std::string& key, int defaultValue);
    template <KeyTextSource T>
    static int GetInt(const T& obj, int defaultValue) { return GetInt(KeyText(obj), defaultValue); }
    static float GetFloat(const std::string& key, float defaultValue);
    static std::string GetString(const std::string& key, const std::string& defaultValue);
    // True only when the stored integer equals 1; a missing key reads as defaultValue.
    static bool GetBool(const std::string& key, bool defaultValue);
    static double GetDouble(const std::string& key, double defaultValue);
    static std::int64_t GetLong(const std::string& key, std::int64_t defaultValue);
    static bool HasKey(const std::string& key);

    static void SetInt(const std::string& key, int value);
    template <KeyTextSource T>
    static void SetInt(const T& obj, int value) { SetInt(KeyText(obj), value); }
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static void SetBool(const std::string& key, bool value);
    static void SetDouble(const std::string& key, double value);
    static void SetLong(const std::string& key, std::int64_t value);
    static void DeleteAll();
};

}  // namespace sp
