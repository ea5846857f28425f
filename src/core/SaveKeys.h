#pragma once

#include "platform/store/KeyValueStore.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace sp {

// How the game reads a persisted value. Several share one stored kind: a bool is stored as an
// integer (1 or 0); a double, a 64-bit integer (a moment in seconds) and a date as text.
enum class SaveKeyType { Int, Bool, Float, Double, Long, Date };

// What follows the fixed start of a key, in decimal without leading zeros.
enum class SaveKeySuffix {
    None,
    World,      // 0 to 6
    Character,  // 0 to 7
    Guide,      // 0 to 16
};

// One persisted key (or one family of keys, such as "Price_Level" followed by a world) and the
// values the game keeps as they are. Numbers outside [min, max] are repaired at start-up; floats
// and doubles must also be finite. An infinite bound means that side has no limit.
struct SaveKeyRule {
    std::string_view prefix;
    SaveKeySuffix suffix;
    SaveKeyType type;
    double min;
    double max;
};

// The table of every key the game persists. The game reads its levels, amounts and timers through
// it, so a damaged save is repaired the same way everywhere, and the save editor checks what it
// writes against it.
class SaveKeys {
public:
    static std::span<const SaveKeyRule> All();
    // The rule of a key, or nullptr when the game keeps no such key.
    static const SaveKeyRule* Find(std::string_view key);

    // The stored kind of a type: an int, a float or a text.
    static std::size_t StoredKind(SaveKeyType type);
    // A name for messages: "int", "bool", "float", "number as text", ...
    static std::string_view TypeName(SaveKeyType type);
    // Why the game would not keep this value for the key as it is, or nothing when it would.
    static std::optional<std::string> Problem(const SaveKeyRule& rule, const StoreValue& value);

    // Read a key for the game. A value outside its rule's range is logged with the key, replaced
    // by the nearest bound and written back; one that cannot be read as a number in range at all
    // (a NaN, an infinity on a side without a bound) is logged and reads as the default.
    static int ReadInt(const std::string& key, int defaultValue);
    static float ReadFloat(const std::string& key, float defaultValue);
    static double ReadDouble(const std::string& key, double defaultValue);
};

}  // namespace sp
