/*
 * Holds the rules for the persisted keys and applies them in two ways. Problem judges a raw store
 * value and only describes what is wrong, while the Read methods fetch a number through LocalSave,
 * pull it into range and write the corrected value back. Both find out whether a number fits
 * through FitOf, so they agree on the bounds. Keys are matched to rules by Find, as a fixed prefix
 * plus, for some, a number.
 */
#include "core/SaveKeys.h"

#include "core/Calendar.h"
#include "core/LocalSave.h"
#include "platform/log/Log.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace sp {

namespace {

// Infinity works as a bound without special cases: no finite value compares beyond it.
constexpr double NO_LIMIT = std::numeric_limits<double>::infinity();

// A boost holds at most the long money boost's two grants (5 then 15 minutes); a short boost
// gets one minute per offer, far less.
constexpr double MAX_BOOST_SECONDS = 1200.0;
// A boost that ran out has overshot 0 by one frame, which is still an idle boost.
constexpr double ENDED_BOOST_SECONDS = -1.0;
// The box waits 2 hours after each opening; time away runs it down without limit, and a
// negative timer is a box that waits open.
constexpr double MAX_BOX_SECONDS = 7200.0;
// The experience needed for the next level grows a million-fold every 25 levels and passes the
// largest double at level 1275, so no level beyond it can be reached.
constexpr double MAX_GRADE = 1275.0;

using enum SaveKeySuffix;
using enum SaveKeyType;

// Each row gives the key's prefix, what follows the prefix, the stored type, and the lowest and
// highest value, both included. Find takes the first row that matches, and a prefix may begin
// another one: "RewardEarnTimes" starts with "RewardEarn" but is passed over there because a row
// with suffix None allows nothing after its prefix. The bounds of the Date row are not read by
// Problem.
constexpr SaveKeyRule RULES[] = {
    {"First_Login_Time", None, Bool, 0, 1},
    {"Open_Time_Key", None, Long, 0, NO_LIMIT},
    {"New_User_Time", None, Long, 0, NO_LIMIT},
    {"Open_Count", None, Int, 0, NO_LIMIT},
    {"Log_Time_Day", None, Int, 0, NO_LIMIT},
    {"FirstLoginKey", None, Long, 0, NO_LIMIT},
    {"OpenMusic", None, Bool, 0, 1},
    {"OpenVirate", None, Bool, 0, 1},
    // Park data levels: ticket, lift and seats of each world, up to each item's top level.
    {"Price_Level", World, Int, 0, 80},
    {"Speed_Level", World, Int, 0, 88},
    {"Seat_Data_Level", World, Int, 0, 79},
    {"Gold", None, Double, 0, NO_LIMIT},
    {"DiamondKey", None, Double, 0, NO_LIMIT},
    {"goldCacheKey", World, Double, 0, NO_LIMIT},
    {"Grade", None, Int, 1, MAX_GRADE},
    {"Cur_Exp", None, Double, 0, NO_LIMIT},
    // Ornaments (every world has four of these names) and facilities, by item name and world.
    {"Fish_LevelTree", World, Int, 0, 3},
    {"Fish_LevelStar", World, Int, 0, 3},
    {"Fish_LevelBalloon", World, Int, 0, 3},
    {"Fish_LevelPool Decoration", World, Int, 0, 3},
    {"Fish_LevelFlag", World, Int, 0, 3},
    {"Fish_LevelFlower", World, Int, 0, 3},
    {"Fish_LevelSnowflake", World, Int, 0, 3},
    {"Fish_LevelCandy", World, Int, 0, 3},
    {"Fish_LevelFloral", World, Int, 0, 3},
    {"Fish_LevelMushroom", World, Int, 0, 3},
    {"Fish_LevelCog", World, Int, 0, 3},
    {"Fish_LevelHorseshoes", World, Int, 0, 3},
    {"Fish_LevelLight", World, Int, 0, 3},
    {"Fish_LevelTicket Station", World, Int, 0, 10},
    {"Fish_LevelTicket Office", World, Int, 0, 2},
    {"Fish_LevelQueue", World, Int, 0, 5},
    {"Map_Index", None, Int, 0, 6},
    {"UnLockStationId", World, Int, 0, 3},
    {"Last_Save_Time", None, Long, 0, NO_LIMIT},
    {"getSecondDayRewardKey", None, Bool, 0, 1},
    {"RewardEarn", None, Float, ENDED_BOOST_SECONDS, MAX_BOOST_SECONDS},
    {"RewardExp", None, Float, ENDED_BOOST_SECONDS, MAX_BOOST_SECONDS},
    {"RewardSpeed", None, Float, ENDED_BOOST_SECONDS, MAX_BOOST_SECONDS},
    {"RewardResident", None, Float, ENDED_BOOST_SECONDS, MAX_BOOST_SECONDS},
    {"RewardEarnTimes", None, Int, 0, NO_LIMIT},
    {"RewardExpTimes", None, Int, 0, NO_LIMIT},
    {"RewardSpeedTimes", None, Int, 0, NO_LIMIT},
    {"RewardResidentTimes", None, Int, 0, NO_LIMIT},
    {"Doll_Level", Character, Int, 0, NO_LIMIT},
    {"Doll_Cur_Exp", Character, Int, 0, NO_LIMIT},
    {"CATCH_TIME", None, Float, -NO_LIMIT, MAX_BOX_SECONDS},
    {"OPEN_TIMES", None, Int, 0, NO_LIMIT},
    {"signDayKey", None, Int, 0, 7},
    {"lastSignDateKey", None, Date, 0, 0},
    {"GuideKey", Guide, Bool, 0, 1},
    {"TimeKey", Guide, Long, 0, NO_LIMIT},
    {"newUserKey1.7", None, Bool, 0, 1},
    {"FirstTimeKey", None, Long, 0, NO_LIMIT},
    {"OpenTimeKey", None, Long, 0, NO_LIMIT},
    {"LastRateTimeKey", None, Long, 0, NO_LIMIT},
    {"RateCountKey", None, Int, 0, NO_LIMIT},
    {"HasRating", None, Bool, 0, 1},
    {"unlockNewWorldKey", None, Bool, 0, 1},
    {"unlockNewWorldShown", None, Bool, 0, 1},
    {"chooseMap", None, Bool, 0, 1},
    {"firstOpenKey", None, Bool, 0, 1},
    {"roleAttribute", None, Bool, 0, 1},
    {"turnCountKey", None, Int, 0, NO_LIMIT},
    {"REMOVE_NO_KEY", None, Bool, 0, 1},
    {"RewardCountKey", None, Int, 0, NO_LIMIT},
};

// How many numbers a suffix can take, counted from 0: a World key ends in 0 to 6. None gives 0,
// and SuffixMatches deals with it before asking.
int SuffixCount(SaveKeySuffix suffix) {
    switch (suffix) {
        case World: return 7;
        case Character: return 8;
        case Guide: return 17;
        case None: break;
    }
    return 0;
}

// Decides whether the text after the prefix is a number the suffix allows. For World, "6" matches,
// while "7" is too high, "06" has a leading zero, and an empty rest names no world. The end check
// refuses a number followed by other text, such as "6a".
bool SuffixMatches(SaveKeySuffix suffix, std::string_view rest) {
    if (suffix == None) return rest.empty();
    if (rest.empty() || (rest.size() > 1 && rest.front() == '0')) return false;
    int number = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), number);
    return error == std::errc() && end == rest.data() + rest.size() && number >= 0 && number < SuffixCount(suffix);
}

// Reads a number only if it takes up the whole text: "12x" stops early, an empty text has no
// number, and one too large for T reports an error, so all three give nothing. For doubles, "inf"
// and "nan" do parse, and it is left to FitOf to refuse them.
template <typename T>
std::optional<T> ParseWhole(std::string_view text) {
    T result{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), result);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return result;
}

// Words the range for messages, leaving out a side without a bound: Grade has both sides, Gold
// only "or more", and CATCH_TIME only "or less".
std::string RangeText(const SaveKeyRule& rule) {
    const bool low = std::isfinite(rule.min);
    const bool high = std::isfinite(rule.max);
    if (low && high) return fmt::format("{} to {}", rule.min, rule.max);
    if (low) return fmt::format("{} or more", rule.min);
    if (high) return fmt::format("{} or less", rule.max);
    return "any finite number";
}

enum class Fit { Sound, OutOfRange, NotFinite };

Fit FitOf(const SaveKeyRule& rule, double value) {
    // Tested before the bounds, because infinity is not greater than an infinite maximum and a NaN
    // fails every comparison; either would otherwise count as Sound.
    if (!std::isfinite(value)) return Fit::NotFinite;
    return value < rule.min || value > rule.max ? Fit::OutOfRange : Fit::Sound;
}

// `shown` is passed separately so the message quotes the value as it was stored, not as it looks
// after conversion to double.
std::optional<std::string> NumberProblem(const SaveKeyRule& rule, double value, std::string_view shown) {
    switch (FitOf(rule, value)) {
        case Fit::Sound: return std::nullopt;
        case Fit::OutOfRange: return fmt::format("must be {}, not {}", RangeText(rule), shown);
        case Fit::NotFinite: return fmt::format("must be a finite number, not {}", shown);
    }
    return std::nullopt;
}

// The value the game keeps for a stored number: the nearest bound for one out of range, nothing
// for one that names no number in range (a NaN, or an infinity on a side without a bound).
std::optional<double> Repaired(const SaveKeyRule& rule, double value) {
    if (std::isnan(value)) return std::nullopt;
    // For Grade, 0 becomes 1 and 2000 becomes 1275. An infinity is pulled to a finite bound where
    // there is one, so minus infinity for Gold becomes 0, but plus infinity stays infinite and is
    // refused by the next check.
    const double bound = value < rule.min ? rule.min : value > rule.max ? rule.max : value;
    if (!std::isfinite(bound)) return std::nullopt;
    return bound;
}

// The log entry points to a persisted key that has no row in RULES; the caller still has to handle
// the null result.
const SaveKeyRule* RuleOrLog(const std::string& key) {
    const SaveKeyRule* rule = SaveKeys::Find(key);
    if (!rule) Log::Error("SaveKeys: no rule for the persisted key \"{}\"", key);
    return rule;
}

// Shared by the readers: the stored number, repaired and written back when out of range.
template <typename T, typename Write>
T ReadNumber(const std::string& key, T stored, T defaultValue, Write write) {
    const SaveKeyRule* rule = RuleOrLog(key);
    // A key without a rule keeps its value unchecked. When the key is missing, `stored` is already
    // the default, so a default outside the range would be corrected and written like a saved
    // value; callers should pass one that fits.
    if (!rule || FitOf(*rule, static_cast<double>(stored)) == Fit::Sound) return stored;
    const auto repaired = Repaired(*rule, static_cast<double>(stored));
    // Nothing is written in this case, so the stored value remains and the error is logged again
    // at the next read.
    if (!repaired) {
        Log::Error("stored value {} of {} is not a finite number; using {}", stored, key, defaultValue);
        return defaultValue;
    }
    // The finite bounds in RULES are small whole numbers, so a clamped value converts to int or
    // float without loss.
    const T value = static_cast<T>(*repaired);
    Log::Warning("stored value {} of {} is out of range ({}); using {}", stored, key, RangeText(*rule), value);
    // With the corrected value saved, the next read finds it Sound and does not warn again.
    write(key, value);
    return value;
}

}  // namespace

// The span views a constant array that lives as long as the program, so callers may keep it.
std::span<const SaveKeyRule> SaveKeys::All() { return RULES; }

// Goes through the table in order, needing both the prefix and the whole rest to match:
// "GuideKey16" is found through the Guide row, "GuideKey17" is not, as guide numbers stop at 16.
// The pointer refers into RULES and stays valid.
const SaveKeyRule* SaveKeys::Find(std::string_view key) {
    for (const SaveKeyRule& rule : RULES)
        if (key.starts_with(rule.prefix) && SuffixMatches(rule.suffix, key.substr(rule.prefix.size()))) return &rule;
    return nullptr;
}

// Builds a sample value of the wanted alternative and asks for its index, so the result follows
// the order of StoreValue's alternatives instead of repeating it here. Bool shares the 32-bit
// integer with Int; Double, Long and Date are all kept as strings.
std::size_t SaveKeys::StoredKind(SaveKeyType type) {
    switch (type) {
        case Int:
        case Bool: return StoreValue(std::in_place_type<std::int32_t>).index();
        case Float: return StoreValue(std::in_place_type<float>).index();
        case Double:
        case Long:
        case Date: break;
    }
    return StoreValue(std::in_place_type<std::string>).index();
}

std::string_view SaveKeys::TypeName(SaveKeyType type) {
    switch (type) {
        case Int: return "int";
        case Bool: return "bool (int 1 or 0)";
        case Float: return "float";
        case Double: return "number stored as text";
        case Long: return "64-bit integer stored as text";
        case Date: return "date stored as text";
    }
    return "value";
}

// Returns nothing for a sound value, otherwise a phrase without a subject ("must be ...", "is a
// ...") for the caller to put after the key. It changes nothing in the store, unlike the Read
// methods.
std::optional<std::string> SaveKeys::Problem(const SaveKeyRule& rule, const StoreValue& value) {
    // This has to come first: the std::get calls below throw if the value holds another
    // alternative.
    if (value.index() != StoredKind(rule.type))
        return fmt::format("is a {}, not a {}", TypeName(rule.type), StoreKindName(value));
    switch (rule.type) {
        case Int: {
            const std::int32_t number = std::get<std::int32_t>(value);
            return NumberProblem(rule, number, fmt::format("{}", number));
        }
        case Bool: {
            const std::int32_t number = std::get<std::int32_t>(value);
            // Tested directly and not through the rule's bounds, so the message can speak of a
            // bool.
            if (number == 0 || number == 1) return std::nullopt;
            return fmt::format("is a bool: 1 or 0, not {}", number);
        }
        case Float: {
            const float number = std::get<float>(value);
            // Formatted as a float before widening, so 0.1f is shown as 0.1 and not with the extra
            // digits of its double value.
            return NumberProblem(rule, number, fmt::format("{}", number));
        }
        case Double: {
            const std::string& text = std::get<std::string>(value);
            const auto number = ParseWhole<double>(text);
            if (!number) return fmt::format("must be a number, not \"{}\"", text);
            return NumberProblem(rule, *number, text);
        }
        case Long: {
            const std::string& text = std::get<std::string>(value);
            const auto number = ParseWhole<std::int64_t>(text);
            if (!number) return fmt::format("must be a whole number of seconds, not \"{}\"", text);
            // Large 64-bit integers are rounded when converted to double. That does not affect the
            // verdict here, because the Long rows have 0 as their minimum and no maximum, so only
            // the sign matters.
            return NumberProblem(rule, static_cast<double>(*number), text);
        }
        case Date: {
            const std::string& text = std::get<std::string>(value);
            // Being readable as a date is the whole test; no range is applied.
            if (Calendar::ParseIso(text)) return std::nullopt;
            return fmt::format("must be a date such as 2026-03-02T10:00:00, not \"{}\"", text);
        }
    }
    return std::nullopt;
}

// The default is used twice: LocalSave returns it for a missing key or one of another kind, and
// ReadNumber falls back to it when a value cannot be repaired.
int SaveKeys::ReadInt(const std::string& key, int defaultValue) {
    return ReadNumber(key, LocalSave::GetInt(key, defaultValue), defaultValue,
                      [](const std::string& k, int v) { LocalSave::SetInt(k, v); });
}

float SaveKeys::ReadFloat(const std::string& key, float defaultValue) {
    return ReadNumber(key, LocalSave::GetFloat(key, defaultValue), defaultValue,
                      [](const std::string& k, float v) { LocalSave::SetFloat(k, v); });
}

// Damaged text has already become the default in LocalSave, but a stored "inf" is read as
// infinity, and ReadNumber then clamps it or, without a bound on that side, gives the default.
double SaveKeys::ReadDouble(const std::string& key, double defaultValue) {
    return ReadNumber(key, LocalSave::GetDouble(key, defaultValue), defaultValue,
                      [](const std::string& k, double v) { LocalSave::SetDouble(k, v); });
}

}  // namespace sp
