/*
 * Loads a scratch scene folder of five files in one call and checks that the node tree and the
 * path list take effect while the three damaged files each leave an error and stop nothing.
 */
#include "park/ParkScene.h"

#include "platform/log/Log.h"
#include "platform/motion/PathRegistry.h"
#include "platform/scene/Scene.h"
#include "support/FreshRunTest.h"
#include "support/ScratchResources.h"

#include <gtest/gtest.h>

namespace sp {
namespace {

class ParkSceneLoadTest : public FreshRunTest {};

TEST_F(ParkSceneLoadTest, EachFileIsATreeOrPathsAndADamagedOneIsLoggedAndSkipped) {
    test::ScratchResources res;
    res.Write("scene/A.json", R"({"children": [{"name": "Gate"}]})");
    res.Write("scene/B.json", "{\n\"children\": [\n{\"rotation\": [0, \"a\", 0]}\n]\n}");
    res.Write("scene/C.json", "{\n\"name\": \"Broken\",\n");
    res.Write("scene/D.json", R"({"paths": [{"name": "Walk", "points": [{"p": [0, 0, 0]}, {"p": [1, 0, 0]}]}]})");
    res.Write("scene/E.json", R"({"paths": 3})");
    LogCapture log;

    EXPECT_EQ(ParkScene::Load(), 2);
    ASSERT_TRUE(Scene::Get().Find("A"));
    EXPECT_TRUE(Scene::Get().Find("A")->Find("Gate"));
    EXPECT_TRUE(PathRegistry::Get().Find("Walk"));
    // Only A adds a root: D goes to the path registry, and a refused file leaves no half-built
    // tree behind.
    EXPECT_EQ(Scene::Get().Roots().size(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Template scene/B: children[0].rotation: expected an array of 3 numbers"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Template scene/C: not valid JSON: [json.exception.parse_error.101] "
                                              "parse error at line 3, column 1"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Path file scene/E.json is invalid"));
}

}  // namespace
}  // namespace sp
