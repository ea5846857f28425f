#include "platform/sdl/FontLibrary.h"

#include <gtest/gtest.h>

namespace sp {
namespace {

struct RunCase {
    const char* text;
    std::vector<TextRun> runs;
};

class SplitRunsTest : public ::testing::TestWithParam<RunCase> {};

TEST_P(SplitRunsTest, PicksTheFaceOfEachStretch) { EXPECT_EQ(FontLibrary::SplitRuns(GetParam().text), GetParam().runs); }

INSTANTIATE_TEST_SUITE_P(
    Texts, SplitRunsTest,
    ::testing::Values(RunCase{"Lv 12", {{FontFace::Latin, "Lv 12"}}},
                      RunCase{"等级 12", {{FontFace::Chinese, "等级 12"}}},
                      RunCase{"🪙 40K", {{FontFace::Emoji, "🪙"}, {FontFace::Latin, " 40K"}}},
                      // The variation selector stays with its emoji.
                      RunCase{"❄️x2", {{FontFace::Emoji, "❄️"}, {FontFace::Latin, "x2"}}},
                      RunCase{"金币🪙", {{FontFace::Chinese, "金币"}, {FontFace::Emoji, "🪙"}}},
                      RunCase{"", {}}));

TEST(FontLibraryTest, FindsOnlyTheFamilyAskedFor) {
    EXPECT_FALSE(FontLibrary::Find("No Such Family 12345").has_value());
    if (const auto dejavu = FontLibrary::Find("DejaVu Sans")) {
        EXPECT_TRUE(std::filesystem::exists(dejavu->path));
    }
}

}  // namespace
}  // namespace sp
