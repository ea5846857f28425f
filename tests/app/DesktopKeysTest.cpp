// The desktop's keys: back (Escape) closes the pop-up in front and leaves the screens alone; mute
// (M) flips the music switch the settings window shows.
#include "core/SettingsMgr.h"
#include "support/GameHarness.h"
#include "ui/WindowMgr.h"

#include <gtest/gtest.h>

#include <string>

namespace sp {
namespace {

using Options = GameHarness::Options;

// The tutorial is finished, so no overlay stands in front of the buttons.
Options Player() {
    GameHarness::SavedValues saved;
    for (int id = 0; id <= 16; ++id) saved.emplace_back("GuideKey" + std::to_string(id), 1);
    return Options::WithSaved(saved);
}

TEST(DesktopKeysTest, ClosesTheOpenPopupAndDoesNothingOnTheMainScreen) {
    GameHarness game(Player());
    game.Boot();
    const auto onMainScreen = WindowMgr::Instance().OpenBottomToTop();
    EXPECT_FALSE(game.Host().Back());
    game.AdvanceSeconds(1);
    EXPECT_EQ(WindowMgr::Instance().OpenBottomToTop(), onMainScreen);

    ASSERT_TRUE(game.Press("MainWindow", "top/BtnSetting"));
    game.Tick();
    ASSERT_TRUE(WindowMgr::Instance().IsOpen("SettingWindow"));
    EXPECT_TRUE(game.Host().Back());
    game.AdvanceSeconds(1);
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("SettingWindow"));
    EXPECT_EQ(WindowMgr::Instance().OpenBottomToTop(), onMainScreen);
}

TEST(DesktopKeysTest, TheMuteKeyFlipsTheStoredMusicSwitch) {
    GameHarness game(Player());
    game.Boot();
    ASSERT_TRUE(SettingsMgr::Instance().OpenMusic());
    game.Host().ToggleMusic();
    game.Tick();
    EXPECT_FALSE(SettingsMgr::Instance().OpenMusic());
    game.Restart();
    EXPECT_FALSE(SettingsMgr::Instance().OpenMusic());
    game.Host().ToggleMusic();
    game.Tick();
    EXPECT_TRUE(SettingsMgr::Instance().OpenMusic());
}

}  // namespace
}  // namespace sp
