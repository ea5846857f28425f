#include "support/GameHarness.h"
#include "ui/WindowMgr.h"

#include <gtest/gtest.h>

namespace sp {
namespace {

TEST(StartupWindowsTest, StartUpEndsWithTheThreeMainWindowsOpenInOrder) {
    GameHarness game;
    game.Boot();
    for (const auto& r : game.Logs().Records())
        if (r.level == LogLevel::Error) ADD_FAILURE() << r.text;
    EXPECT_EQ(WindowMgr::Instance().OpenList(), (std::vector<std::string>{"EffectWindow", "GuideWindow", "MainWindow"}));
}

}  // namespace
}  // namespace sp
