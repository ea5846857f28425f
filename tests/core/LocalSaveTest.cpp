/*
 * Checks the typed save functions against the raw values they leave in the store: bools and ints
 * as integers, doubles and longs as text. Numbers must come back exactly, whatever the locale, and
 * a value that is damaged or of another kind is logged with its key and read as the default. When
 * the store has backups, as in the last test, the value is recovered from the newest readable one
 * instead. LocalSave works on one store at a time, set through SetStore, so each group of tests
 * chooses its store first.
 */
#include "core/LocalSave.h"

#include "platform/log/Log.h"
#include "platform/store/MemoryStore.h"
#include "support/FreshRunTest.h"
#include "platform/store/SqliteStore.h"
#include "support/TempDir.h"

#include <fmt/format.h>

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <locale>
#include <random>
#include <vector>

namespace sp {
namespace {

using namespace std::string_literals;

enum class Door { Open, Lock };

// Supplies the key text for a Door: a value saved under Door::Lock is expected in the store under
// "Lock".
std::string ToString(Door door) { return door == Door::Open ? "Open" : "Lock"; }

class LocalSaveTest : public FreshRunTest {
protected:
    // Points LocalSave at the fixture's own store, so a test can compare the typed call with the
    // raw value behind it.
    void SetUp() override { LocalSave::SetStore(&store); }

    MemoryStore store;
};

TEST_F(LocalSaveTest, BoolIsTrueOnlyForAStoredOne) {
    struct Case {
        std::optional<int> stored;
        bool defaultValue;
        bool expected;
    };
    // The default counts only when nothing is stored: a stored 2 reads as false even with a
    // default of true.
    for (const Case& c : {Case{2, true, false}, Case{-1, true, false}, Case{0, true, false}, Case{1, false, true},
                          Case{std::nullopt, true, true}, Case{std::nullopt, false, false}}) {
        // Removes the value of the previous case, since the cases without a stored value need the
        // key to be absent.
        store.DeleteAll();
        if (c.stored) LocalSave::SetInt("flag", *c.stored);
        EXPECT_EQ(LocalSave::GetBool("flag", c.defaultValue), c.expected)
            << "stored " << (c.stored ? std::to_string(*c.stored) : "nothing") << ", default " << c.defaultValue;
    }
}

TEST_F(LocalSaveTest, BoolIsWrittenAsOneOrZero) {
    LocalSave::SetBool("OpenMusic", false);
    EXPECT_FALSE(LocalSave::GetBool("OpenMusic", true));
    EXPECT_EQ(store.Get("OpenMusic"), StoreValue(0));
    LocalSave::SetBool("OpenMusic", true);
    EXPECT_EQ(store.Get("OpenMusic"), StoreValue(1));
}

TEST_F(LocalSaveTest, NativeKindsRoundTripAndAbsentKeysReadAsTheDefault) {
    EXPECT_FALSE(LocalSave::HasKey("Grade"));
    EXPECT_EQ(LocalSave::GetInt("Grade", 1), 1);
    EXPECT_EQ(LocalSave::GetFloat("CATCH_TIME", 7200.0f), 7200.0f);
    EXPECT_EQ(LocalSave::GetString("Open_Time_Key", "0"), "0");

    LocalSave::SetInt("Grade", 12);
    LocalSave::SetFloat("CATCH_TIME", 13.25f);
    LocalSave::SetString("lastSignDateKey", "2024-03-01 08:00:00");
    EXPECT_TRUE(LocalSave::HasKey("Grade"));
    EXPECT_EQ(LocalSave::GetInt("Grade", 1), 12);
    EXPECT_EQ(LocalSave::GetFloat("CATCH_TIME", 7200.0f), 13.25f);
    EXPECT_EQ(LocalSave::GetString("lastSignDateKey", ""), "2024-03-01 08:00:00");

    LocalSave::DeleteAll();
    EXPECT_FALSE(LocalSave::HasKey("Grade"));
}

TEST_F(LocalSaveTest, ReadingAnotherKindLogsTheKeyAndGivesTheDefault) {
    LocalSave::SetFloat("RewardEarn", 12.5f);
    LocalSave::SetInt("Grade", 3);
    LogCapture log;
    EXPECT_EQ(LocalSave::GetInt("RewardEarn", 7), 7);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"RewardEarn\""));
    EXPECT_EQ(LocalSave::GetString("Grade", "none"), "none");
    // Doubles are kept as text, so a stored int counts as another kind here, even though 3 would
    // convert without loss.
    EXPECT_EQ(LocalSave::GetDouble("Grade", 4.5), 4.5);
    // One error from the string read and one from the double read.
    EXPECT_EQ(log.Count(LogLevel::Error, "\"Grade\""), 2);
}

TEST_F(LocalSaveTest, ObjectKeysUseTheTextForm) {
    LocalSave::SetInt(Door::Lock, 4);
    EXPECT_EQ(store.Get("Lock"), StoreValue(4));
    EXPECT_EQ(LocalSave::GetInt(Door::Lock, 0), 4);
    EXPECT_EQ(LocalSave::GetInt(Door::Open, 9), 9);
}

TEST_F(LocalSaveTest, DoublesAreWrittenAsTheShortestTextThatReadsBackIdentically) {
    const double inf = std::numeric_limits<double>::infinity();
    const std::pair<double, std::string> cases[] = {
        {0.1, "0.1"},
        {30, "30"},
        {12345678901234.5, "12345678901234.5"},
        {1e300, "1e+300"},
        {5e-324, "5e-324"},
        {-0.0, "-0"},
        {9007199254740994.0, "9007199254740994"},  // 2^53 + 2, just past exact integers
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {inf, "inf"},
        {-inf, "-inf"},
    };
    for (const auto& [value, text] : cases) {
        LocalSave::SetDouble("Gold", value);
        EXPECT_EQ(store.Get("Gold"), StoreValue(text));
        // Comparing the bits also tells -0.0 from 0.0, which are equal as numbers. The default of
        // 42 is none of the cases, so a failed read cannot pass for a good one.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(LocalSave::GetDouble("Gold", 42)), std::bit_cast<std::uint64_t>(value))
            << text;
    }
}

// Doubles are laid out here from the shortest digits, whole amounts by a shorter way still; the
// text must be fmt's shortest text to the byte.
TEST_F(LocalSaveTest, DoublesGetTheSameTextAsFmtsShortestForm) {
    const double limit = 9007199254740992.0;  // 2^53
    // The fixed seed repeats the same sequence on each run, so a failure can be reproduced.
    std::mt19937_64 random(18);
    std::vector<double> values = {0.0, -0.0, 1, -1, 0.5, -0.5, 10, 100, 1e15, 1e15 + 1, 9999999999999998.0, 1e16,
                                  limit - 1, -(limit - 1), limit, -limit, limit + 2, 9.2233720368547758e18,
                                  -9.2233720368547758e18, 1e19, 4.2175236e26, 850273680, 615360, 5e-324, 1e-7,
                                  // where the layout changes: 1e-4 and 1e16, 2 and 3 exponent digits
                                  1e-4, 0.00012345, 9.9999999999999991e-5, 1e-5, 1.5e-10, 9.9999999999999984e15,
                                  1.2345678901234567e16, 1e99, 1e100, -1e-100, 2.2250738585072014e-308,
                                  std::numeric_limits<double>::max(), -std::numeric_limits<double>::min(),
                                  0.1, 0.3, 2.0 / 3.0, 123.456, 1234567.125, 0.000999, 12345678901234.5};
    for (int i = 0; i < 4000; ++i) {
        // Random bits reach every sign and exponent, from the tiniest to the largest doubles.
        // Infinities and NaN come up as well and are left out.
        const double v = std::bit_cast<double>(random());
        if (std::isfinite(v)) values.push_back(v);
    }
    // Amounts around the plain-number range, most with a fraction.
    for (int i = 0; i < 4000; ++i) values.push_back(std::pow(10.0, -6.0 + 24.0 * std::generate_canonical<double, 53>(random)));
    // One value for each power of ten, starting below the smallest double and ending above the
    // largest. The low end gives zeros, and the high end overflows to infinity, which the check
    // removes.
    for (int power = -330; power <= 310; ++power) {
        const double v = std::pow(10.0, power) * (1.0 + std::generate_canonical<double, 53>(random));
        if (std::isfinite(v)) values.push_back(v);
    }
    for (int digits = 1; digits <= 17; ++digits) {
        // The lowest number with this many digits. For three digits the scale is 100, and
        // multiplying by a factor from 1 up to 10 gives whole numbers from 100 to 999.
        const double scale = std::pow(10.0, digits - 1);
        for (int i = 0; i < 40; ++i) {
            const double whole = std::floor(scale * (1.0 + 9.0 * std::generate_canonical<double, 53>(random)));
            // Adds the negative, a half more and the nearest double on each side, because a
            // shortcut for whole amounts must not catch values that are only almost whole. From
            // 2^53 on, adding 0.5 rounds back to the same whole number.
            for (const double v : {whole, -whole, whole + 0.5, std::nextafter(whole, 0.0), std::nextafter(whole, 1e300)})
                values.push_back(v);
        }
    }
    for (const double value : values) {
        LocalSave::SetDouble("Gold", value);
        // Seventeen significant digits in the message identify the failing double exactly.
        EXPECT_EQ(store.Get("Gold"), StoreValue(fmt::format("{}", value))) << fmt::format("{:.17g}", value);
    }
}

TEST_F(LocalSaveTest, NanIsNotWritten) {
    LocalSave::SetDouble("Gold", 8);
    LogCapture log;
    LocalSave::SetDouble("Gold", std::nan(""));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"Gold\""));
    // The refused write leaves the earlier 8 in place instead of clearing the key.
    EXPECT_EQ(LocalSave::GetDouble("Gold", 0), 8);
}

TEST_F(LocalSaveTest, LongsRoundTripAsDecimalText) {
    // The largest value, 2^63 - 1, has no exact double, so it would come back changed if longs
    // were passed through one.
    const std::pair<std::int64_t, std::string> cases[] = {
        {0, "0"},
        {1700000000, "1700000000"},
        {-42, "-42"},
        {std::numeric_limits<std::int64_t>::max(), "9223372036854775807"},
        {std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
    };
    for (const auto& [value, text] : cases) {
        LocalSave::SetLong("Last_Save_Time", value);
        EXPECT_EQ(store.Get("Last_Save_Time"), StoreValue(text));
        EXPECT_EQ(LocalSave::GetLong("Last_Save_Time", 5), value);
    }
}

TEST_F(LocalSaveTest, DamagedNumberTextLogsTheKeyAndGivesTheDefault) {
    // The whole text has to be a number in plain form: "12abc" must not read as 12, nor "1,5" as
    // 1, and blanks, a plus sign and hex are refused too.
    for (const std::string bad : {"", "12abc", " 12", "12 ", "+12", "1,5", "0x1A", "ten"}) {
        store.Set("Gold", bad);
        store.Set("FirstTimeKey", bad);
        // A new capture for each text, so an error logged for an earlier one cannot satisfy the
        // checks below.
        LogCapture log;
        EXPECT_EQ(LocalSave::GetDouble("Gold", 3.5), 3.5) << '"' << bad << '"';
        EXPECT_EQ(LocalSave::GetLong("FirstTimeKey", 11), 11) << '"' << bad << '"';
        EXPECT_TRUE(log.Contains(LogLevel::Error, "\"Gold\""));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "\"FirstTimeKey\""));
    }
    LogCapture log;
    // These have the form of numbers but are not valid longs: a fraction, an exponent and a value
    // beyond the 64-bit range. None may be rounded or cut to fit.
    for (const std::string bad : {"1.5", "1e3", "99999999999999999999"}) {
        store.Set("FirstTimeKey", bad);
        EXPECT_EQ(LocalSave::GetLong("FirstTimeKey", 11), 11) << bad;
    }
    EXPECT_EQ(log.Count(LogLevel::Error, "\"FirstTimeKey\""), 3);
}

// Decimal comma and dot grouping, as many device languages use.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The character's code is the group size, so "\3" means groups of three, unlike the digit "3".
    // A stream using this locale would write 1234567.5 as 1.234.567,5.
    std::string do_grouping() const override { return "\3"; }
};

class GlobalLocaleGuard {
public:
    // The global locale belongs to the whole process. Resetting it in a destructor also covers a
    // skipped or failed test, so later tests do not inherit it.
    ~GlobalLocaleGuard() { std::locale::global(std::locale::classic()); }
};

void ExpectGoldRoundTrips(MemoryStore& store) {
    // Large enough to be grouped and with a fraction, so both a separator and a decimal comma
    // would show up in the stored text.
    LocalSave::SetDouble("Gold", 12345678901234.5);
    EXPECT_EQ(store.Get("Gold"), StoreValue("12345678901234.5"s));
    EXPECT_EQ(LocalSave::GetDouble("Gold", 0), 12345678901234.5);
}

TEST_F(LocalSaveTest, GoldRoundTripsUnderACommaDecimalLocale) {
    GlobalLocaleGuard guard;
    // The locale takes ownership of the facet and deletes it with its last copy, so the plain new
    // needs no matching delete.
    std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    ExpectGoldRoundTrips(store);
}

TEST_F(LocalSaveTest, GoldRoundTripsUnderTheGermanSystemLocale) {
    GlobalLocaleGuard guard;
    try {
        // Also switches the C library's locale, which a printf-based encoding would follow.
        std::locale::global(std::locale("de_DE.UTF-8"));
    } catch (const std::runtime_error&) {
        // An unknown locale name makes the constructor throw, and a machine without this locale is
        // no reason to fail.
        GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed; the comma-decimal test covers the C++ side";
    }
    ExpectGoldRoundTrips(store);
}

TEST(LocalSaveDefaultStoreTest, WorksWithoutSetup) {
    // Null selects the built-in default store, which has to work without any other set-up.
    LocalSave::SetStore(nullptr);
    LocalSave::SetInt("Map_Index", 2);
    EXPECT_EQ(LocalSave::GetInt("Map_Index", 0), 2);
    LocalSave::DeleteAll();
    EXPECT_FALSE(LocalSave::HasKey("Map_Index"));
}

TEST(LocalSaveBackupTest, AnUnreadableValueIsTakenFromTheNewestBackupThatHoldsItReadable) {
    struct Case {
        const char* name;
        StoreValue newest;  // what the newest backup holds; the older one holds "5000"
        StoreValue damaged;
        double expected;
        const char* source;
    };
    // Text that is not a number and a value of the wrong kind both count as unreadable. In the
    // second case the newest backup is damaged as well, so the search has to go on to the older
    // one and its 5000.
    const Case cases[] = {
        {"newest readable", "7000"s, "70x0"s, 7000, "save.db.bak1"},
        {"newest unreadable too", "60x0"s, "70x0"s, 5000, "save.db.bak2"},
        {"another kind", "7000"s, std::int32_t{7000}, 7000, "save.db.bak1"},
    };
    for (const Case& c : cases) {
        // Declared before the store, so the store is destroyed first and the folder object after
        // it.
        TempDir dir("local-save-backup");
        std::string error;
        auto store = SqliteStore::Open(dir / "save.db", &error);
        ASSERT_NE(store, nullptr) << error;
        // The first round backs up 5000 and the second the case's own value, which makes the
        // second save.db.bak1 and moves the first to save.db.bak2. Each value is flushed before
        // its backup is taken.
        for (const StoreValue& kept : {StoreValue("5000"s), c.newest}) {
            store->Set("Gold", kept);
            store->Flush();
            store->Backup();
        }
        // Written after both backups, so the damage is only in the live store.
        store->Set("Gold", c.damaged);
        LocalSave::SetStore(store.get());
        LogCapture log;
        EXPECT_EQ(LocalSave::GetDouble("Gold", 0), c.expected) << c.name;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "\"Gold\"")) << c.name;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.source)) << c.name;
        // Written back, so the next read and the next backup hold it readable.
        EXPECT_EQ(store->Get("Gold"), StoreValue(fmt::format("{}", c.expected))) << c.name;
        // The store is destroyed at the end of this round, so LocalSave has to let go of it first.
        LocalSave::SetStore(nullptr);
    }
}

}  // namespace
}  // namespace sp
