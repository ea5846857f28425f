/*
 * Guards the numbering and naming of message kinds. One test fixes a sample of numbers and names;
 * the other walks the whole range and checks that names are present, distinct and convert back to
 * the same kind.
 */
#include "core/SendType.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace sp {
namespace {

TEST(SendTypeTest, NumbersAndNamesAreFixed) {
    const struct {
        SendType type;
        int number;
        const char* name;
    } cases[] = {
        {SendType::TimeUpdate, 1, "TimeUpdate"},       {SendType::SignChane, 3, "SignChane"},
        {SendType::GoldChange, 6, "GoldChange"},       {SendType::GlobalValueChange, 33, "GlobalValueChange"},
        {SendType::GateSliderChange, 54, "GateSliderChange"}, {SendType::RequestShowGuide, 67, "RequestShowGuide"},
        {SendType::LoadBanner, 76, "LoadBanner"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(static_cast<int>(c.type), c.number) << c.name;
        EXPECT_EQ(SendTypeName(c.type), c.name);
    }
}

TEST(SendTypeTest, EveryNumberHasOneDistinctNameThatParsesBack) {
    std::set<std::string> names;
    // The range includes both ends, so kinds must be numbered from 1 up without a gap; an unused
    // number would fail on its empty name.
    for (int number = 1; number <= SEND_TYPE_COUNT; ++number) {
        const auto type = static_cast<SendType>(number);
        const std::string name(SendTypeName(type));
        ASSERT_FALSE(name.empty()) << number;
        EXPECT_TRUE(names.insert(name).second) << name;
        EXPECT_EQ(SendTypeFromName(name), type) << name;
    }
    EXPECT_TRUE(SendTypeName(static_cast<SendType>(0)).empty());
    // Only the exact spelling of a kind's name is accepted: SignChane exists, and this near match
    // gives no value.
    EXPECT_FALSE(SendTypeFromName("SignChange").has_value());
}

}  // namespace
}  // namespace sp
