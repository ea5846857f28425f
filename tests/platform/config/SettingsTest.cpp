/*
 * Checks how Settings lays a user file over the defaults and answers typed look-ups by dotted key.
 * Load reads both files into state shared by the static functions, so each test loads first and
 * TearDown resets it. Problems with the user file or a value end in a logged warning and a
 * fallback, not in a failed load.
 */
#include "platform/config/Settings.h"

#include "platform/log/Log.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace sp {
namespace {

// The temporary stream closes at the end of the statement, so the text is on disk before a Load
// reads it.
void Write(const std::filesystem::path& path, const std::string& text) { std::ofstream(path) << text; }

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Write(dir / "defaults.json", R"({"ads": {"rewarded_unit": "house", "banner_unit": "strip"}, "music": true})");
    }
    void TearDown() override { Settings::Reset(); }

    TempDir dir{"settings"};
    LogCapture logs;
};

TEST_F(SettingsTest, TheUserFileOverridesDefaultsKeyByKey) {
    Write(dir / "user.json", R"({"ads": {"rewarded_unit": "mine"}, "volume": 0.5})");
    ASSERT_TRUE(Settings::Load(dir / "defaults.json", dir / "user.json"));
    // The merge goes into nested objects: the user's "ads" replaces rewarded_unit but leaves the
    // default banner_unit in place.
    EXPECT_EQ(Settings::Text("ads.rewarded_unit"), "mine");
    EXPECT_EQ(Settings::Text("ads.banner_unit"), "strip");
    EXPECT_TRUE(Settings::Switch("music", false));
    EXPECT_DOUBLE_EQ(Settings::Number("volume", 1.0), 0.5);
}

TEST_F(SettingsTest, AMissingUserFileIsNormalAndABrokenOneIsLoggedAndLeftOut) {
    ASSERT_TRUE(Settings::Load(dir / "defaults.json", dir / "absent.json"));
    EXPECT_EQ(Settings::Text("ads.rewarded_unit"), "house");
    EXPECT_TRUE(logs.Records().empty());

    Write(dir / "user.json", R"({"ads": {"rewarded_unit": )");
    // Still true with a cut-off user file, since the defaults alone are enough.
    ASSERT_TRUE(Settings::Load(dir / "defaults.json", dir / "user.json"));
    EXPECT_EQ(Settings::Text("ads.rewarded_unit"), "house");
    EXPECT_TRUE(logs.Contains(LogLevel::Warning, (dir / "user.json").string()));
}

TEST_F(SettingsTest, AValueOfTheWrongKindFallsBackAndSaysWhichKey) {
    Write(dir / "user.json", R"({"music": "loud"})");
    Settings::Load(dir / "defaults.json", dir / "user.json");
    // The user's "loud" has already replaced the default true, so the answer is the fallback
    // passed in the call, not the defaults file's value.
    EXPECT_FALSE(Settings::Switch("music", false));
    EXPECT_TRUE(logs.Contains(LogLevel::Warning, "settings: music should be true or false"));
    EXPECT_EQ(Settings::Text("no.such.key", "fallback"), "fallback");
    // rewarded_unit holds a text, so a key that goes on below it finds nothing.
    EXPECT_FALSE(Settings::Has("ads.rewarded_unit.deeper"));
}

TEST_F(SettingsTest, TheUserFileLivesUnderTheConfigurationHome) {
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    // Copied, because setenv may invalidate the pointer from getenv. After that, saved only tells
    // whether the variable was set.
    const std::string previous = saved ? saved : "";
    setenv("XDG_CONFIG_HOME", dir.Path().c_str(), 1);
    EXPECT_EQ(Settings::UserFile(), dir / "splashpark/settings.json");
    if (saved) {
        setenv("XDG_CONFIG_HOME", previous.c_str(), 1);
    } else {
        unsetenv("XDG_CONFIG_HOME");
    }
}

}  // namespace
}  // namespace sp
