/*
 * Checks that a window's place, size and fullscreen state survive a trip through the player's
 * settings file. The fixture writes a defaults file without a window entry and loads it with a
 * user file in folders it does not create. The tests write with RememberWindow and read back with
 * RememberedWindow, loading Settings again where the file has to be read anew. Settings is shared
 * by the whole process, so TearDown resets it for the next test.
 */
#include "app/DesktopWindowMemory.h"

#include "platform/config/Settings.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace sp {
namespace {

class DesktopWindowMemoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::ofstream(defaults) << R"({"ads": {"rewarded_unit": "r"}})";
        Settings::Load(defaults, user);
    }
    void TearDown() override { Settings::Reset(); }
    std::string UserText() const {
        std::ifstream in(user);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Declared before the two paths, which are built from it as members are initialised in order.
    TempDir dir{"window-memory"};
    std::filesystem::path defaults = dir.Path() / "defaults.json";
    std::filesystem::path user = dir.Path() / "config" / "splashpark" / "settings.json";
};

TEST_F(DesktopWindowMemoryTest, TheWindowComesBackAsItWasLeft) {
    const WindowOptions fresh = RememberedWindow();
    EXPECT_EQ(fresh.width, 540);
    EXPECT_EQ(fresh.height, 960);
    EXPECT_FALSE(fresh.position);
    EXPECT_FALSE(fresh.fullscreen);

    // Nothing has made the user file's folders here, so the write has to. The y of -40 must come
    // back as a position, not count as unset.
    ASSERT_TRUE(RememberWindow({120, -40, 720, 1280, true}, user));
    Settings::Reset();
    ASSERT_TRUE(Settings::Load(defaults, user));
    const WindowOptions again = RememberedWindow();
    EXPECT_EQ(again.width, 720);
    EXPECT_EQ(again.height, 1280);
    ASSERT_TRUE(again.position);
    EXPECT_EQ(*again.position, std::make_pair(120, -40));
    EXPECT_TRUE(again.fullscreen);
}

TEST_F(DesktopWindowMemoryTest, ThePlayersOwnSettingsStayAndADamagedFileIsNotOverwritten) {
    std::filesystem::create_directories(user.parent_path());
    std::ofstream(user) << R"({"rating": {"feedback_url": "https://example.org/"}, "window": {"width": 3}})";
    ASSERT_TRUE(RememberWindow({0, 0, 600, 1000, false}, user));
    const auto stored = nlohmann::json::parse(UserText());
    EXPECT_EQ(stored.at("rating").at("feedback_url"), "https://example.org/");
    EXPECT_EQ(stored.at("window").at("width"), 600);

    std::ofstream(user) << "{ not json";
    EXPECT_FALSE(RememberWindow({0, 0, 600, 1000, false}, user));
    EXPECT_EQ(UserText(), "{ not json");
}

TEST_F(DesktopWindowMemoryTest, AHandEditedSizeIsKeptToWhatAWindowCanBe) {
    std::filesystem::create_directories(user.parent_path());
    // JSON reads 1e9 as a floating-point number, so this covers more than integers: 3 is raised to
    // 180 and 1e9 lowered to 16384.
    std::ofstream(user) << R"({"window": {"width": 3, "height": 1e9}})";
    Settings::Load(defaults, user);
    const WindowOptions options = RememberedWindow();
    EXPECT_EQ(options.width, 180);
    EXPECT_EQ(options.height, 16384);
}

}  // namespace
}  // namespace sp
