/*
 * Checks how a scene is replaced, both at once and in the background, and how the game state moves
 * along with it. The fixture writes a small scene file and creates one root that must survive a
 * load and one that must not, and the tests then look up nodes by path.
 */
#include "core/GameStateMgr.h"
#include "core/LoadSceneMgr.h"
#include "core/Send.h"
#include "platform/log/Log.h"
#include "support/BusSpy.h"
#include "support/FreshRunTest.h"
#include "support/ScratchResources.h"

#include <gtest/gtest.h>

namespace sp {
namespace {

class LoadSceneMgrTest : public FreshRunTest {
protected:
    void SetUp() override {
        FreshRunTest::SetUp();
        resources.Write("scene/Beach.json", R"({"name": "Beach", "children": [{"name": "Pool"}]})");
        Node* keeper = Scene::Get().CreateRoot("Keeper");
        // Only this root is marked to outlive a scene change; OldPark, created next, goes with the
        // old scene.
        Scene::Get().DontDestroyOnLoad(keeper);
        Scene::Get().CreateRoot("OldPark");
    }

    test::ScratchResources resources;
};

TEST_F(LoadSceneMgrTest, ALoadAtOnceReplacesTheSceneButKeepsTheSurvivors) {
    LoadSceneMgr::Instance().LoadScene("Beach", GameState::Main, true);
    EXPECT_NE(Scene::Get().Find("Beach/Pool"), nullptr);
    EXPECT_NE(Scene::Get().Find("Keeper"), nullptr);
    EXPECT_EQ(Scene::Get().Find("OldPark"), nullptr);
    EXPECT_EQ(GameStateMgr::Instance().CurState(), GameState::Main);
    // Even a load at once passes through Loading before it enters the requested state.
    EXPECT_EQ(GameStateMgr::Instance().PreState(), GameState::Loading);
}

TEST_F(LoadSceneMgrTest, ABackgroundLoadReportsProgressUntilItEntersTheNextState) {
    BusSpy bus;
    bus.Attach();
    LoadSceneMgr::Instance().LoadScene("Beach", GameState::Battle, false);
    EXPECT_EQ(GameStateMgr::Instance().CurState(), GameState::Loading);
    EXPECT_EQ(bus.Count(SendType::LoadingProgress), 1);
    EXPECT_FLOAT_EQ(bus.Messages().back().payload.Get<float>(0), 0.0f);

    // The load advances with the frames, and three are enough here for it to finish and enter
    // Battle.
    RunFrames(3);
    EXPECT_EQ(GameStateMgr::Instance().CurState(), GameState::Battle);
    EXPECT_NE(Scene::Get().Find("Beach/Pool"), nullptr);
    EXPECT_NE(Scene::Get().Find("Keeper"), nullptr);
    bus.Detach();
}

TEST_F(LoadSceneMgrTest, AMissingSceneIsLoggedAndTheOldSceneStays) {
    LogCapture logs;
    LoadSceneMgr::Instance().LoadScene("Nowhere", GameState::Main, true);
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "LoadScene: no scene Nowhere"));
    EXPECT_NE(Scene::Get().Find("OldPark"), nullptr);
    // The requested state is entered even though the load failed and the old scene is still there.
    EXPECT_EQ(GameStateMgr::Instance().CurState(), GameState::Main);
}

}  // namespace
}  // namespace sp
