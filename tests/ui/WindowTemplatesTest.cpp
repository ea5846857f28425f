#include "platform/log/Log.h"
#include "support/GameHarness.h"
#include "ui/WindowMgr.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace sp {
namespace {

// Every window template the game ships builds its window with every field understood: a typo in a
// field is logged, so it would show here before a player meets a window that looks wrong.
TEST(WindowTemplatesTest, EveryShippedWindowIsMadeWithoutAnError) {
    GameHarness game;
    game.Boot();
    int windows = 0;
    for (const auto& entry : std::filesystem::directory_iterator(SP_SOURCE_DIR "/resources/ui")) {
        const std::string file = entry.path().filename().string();
        if (file.rfind("Win_", 0) != 0 || entry.path().extension() != ".json") continue;
        const std::string name = entry.path().stem().string().substr(4);
        game.Logs().Clear();
        EXPECT_NE(WindowMgr::Instance().GetWindow(name), nullptr) << name;
        for (const LogRecord& record : game.Logs().Records())
            EXPECT_NE(record.level, LogLevel::Error) << name << ": " << record.text;
        ++windows;
    }
    EXPECT_GT(windows, 0) << "no window template found";
}

}  // namespace
}  // namespace sp
