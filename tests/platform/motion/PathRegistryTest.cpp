/*
 * Feeds PathRegistry with JSON text and with direct registrations, then reads the paths back by
 * name to check positions, rotations and length. A load is all or nothing: one bad entry must
 * leave the registry empty and log an error naming the file. A lookup that fails returns null and
 * logs, and a path already handed out keeps its points when its name is registered again.
 */
#include "platform/motion/PathRegistry.h"

#include "platform/log/Log.h"
#include "support/FreshRunTest.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace sp {
namespace {

class PathRegistryTest : public FreshRunTest {
protected:
    PathRegistry& registry = PathRegistry::Get();
};

TEST_F(PathRegistryTest, LoadsNamedPathsWithPositionsAndRotations) {
    ASSERT_TRUE(registry.LoadJson(R"({"paths": [
        {"name": "Queue0", "points": [{"p": [1, 2, 3], "r": [0, 90, 0]}, {"p": [4, 6, 3]}]},
        {"name": "Ring", "points": [{"p": [0, 0, 0]}]}]})"));

    EXPECT_EQ(registry.Names(), (std::vector<std::string>{"Queue0", "Ring"}));
    const auto queue = registry.Find("Queue0");
    ASSERT_TRUE(queue);
    ASSERT_EQ(queue->Count(), 2);
    EXPECT_EQ(queue->At(0).position, (Vec3{1, 2, 3}));
    EXPECT_NEAR(queue->At(0).rotation.EulerAngles().y, 90, 1e-3f);
    // A point without "r" gets the identity rotation.
    EXPECT_EQ(queue->At(1).rotation, Quat::Identity());
    // The points differ by (3, 4, 0), so the distance is 5.
    EXPECT_FLOAT_EQ(queue->Length(), 5);
}

TEST_F(PathRegistryTest, AnInvalidFileRegistersNothing) {
    // The duplicate name and the B and C case both start with a usable path, so they show that
    // entries read before the bad one are dropped too. 1e400 is too large for a double.
    const char* cases[] = {
        "not json",
        R"({"routes": []})",
        R"({"paths": [{"points": [{"p": [0, 0, 0]}]}]})",
        R"({"paths": [{"name": "A", "points": []}]})",
        R"({"paths": [{"name": "A", "points": [{"p": [0, 0]}]}]})",
        R"({"paths": [{"name": "A", "points": [{"p": [0, 0, "x"]}]}]})",
        R"({"paths": [{"name": "A", "points": [{"p": [0, 0, 0]}]}, {"name": "A", "points": [{"p": [1, 0, 0]}]}]})",
        R"({"paths": [{"name": "B", "points": [{"p": [0, 0, 0]}]}, {"name": "C", "points": [{"r": [0, 0, 0]}]}]})",
        R"({"paths": [{"name": "A", "points": [{"p": [0, 0, 1e400]}]}]})",
    };
    for (const char* text : cases) {
        // A new capture for each case, so an earlier case's error can't satisfy this check.
        LogCapture log;
        EXPECT_FALSE(registry.LoadJson(text, "park.json")) << text;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Path file park.json is invalid")) << text;
        EXPECT_EQ(registry.Count(), 0u) << text;
    }
}

TEST_F(PathRegistryTest, AnUnknownNameIsLogged) {
    LogCapture log;
    EXPECT_EQ(registry.Find("0Slide1_21"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Path not found: 0Slide1_21"));
}

TEST_F(PathRegistryTest, APathHandedOutOutlivesItsReplacement) {
    const auto first = registry.Register("LiftPath", {{Vec3{0, 0, 0}, {}}});
    registry.Register("LiftPath", {{Vec3{1, 0, 0}, {}}, {Vec3{2, 0, 0}, {}}});
    EXPECT_EQ(first->Count(), 1);
    EXPECT_EQ(registry.Find("LiftPath")->Count(), 2);
}

}  // namespace
}  // namespace sp
