/*
 * Checks which names count as zones. A directory such as Europe, a table such as zone.tab and an
 * empty name do not. Neither does an absolute path or one with "..", even where it would lead to
 * the file of a real zone.
 */
#include "platform/device/TimeZoneDatabase.h"

#include <gtest/gtest.h>

namespace sp {
namespace {

TEST(TimeZoneDatabaseTest, OnlyZoneNamesOfTheDatabaseAreZones) {
    struct Case {
        const char* name;
        bool zone;
    };
    for (const Case c : {Case{"Europe/Berlin", true}, Case{"UTC", true}, Case{"America/Santiago", true},
                         Case{"Not/AZone", false}, Case{"", false}, Case{"Europe", false},
                         Case{"zone.tab", false}, Case{"/usr/share/zoneinfo/UTC", false},
                         Case{"Europe/../UTC", false}, Case{"../../../etc/passwd", false}})
        EXPECT_EQ(TimeZoneDatabase::Has(c.name), c.zone) << c.name;
}

}  // namespace
}  // namespace sp
