/*
 * Registers paths under known names and checks that ParkPaths returns the very same path object,
 * both on a first and on a repeated request. The second test changes the registry between
 * requests, so an answer remembered from before must not outlive its registration.
 */
#include "park/ParkPaths.h"

#include "platform/log/Log.h"
#include "platform/motion/PathRegistry.h"
#include "support/FreshRunTest.h"

#include <gtest/gtest.h>

#include <functional>

namespace sp {
namespace {

class ParkPathsTest : public FreshRunTest {
protected:
    PathRegistry& registry = PathRegistry::Get();

    // Points lie one unit apart on x. The count is what tells one registration of a name from the
    // next.
    std::shared_ptr<const Path> Line(const std::string& name, int points) {
        std::vector<WayPoint> line;
        for (int i = 0; i < points; ++i) line.push_back({Vec3{static_cast<float>(i), 0, 0}, {}});
        return registry.Register(name, std::move(line));
    }
};

TEST_F(ParkPathsTest, EachAskFindsThePathOfItsName) {
    const struct {
        const char* name;
        std::function<std::shared_ptr<const Path>()> ask;
    } cases[] = {
        {"Queue2", [] { return ParkPaths::Queue(2); }},
        {"Enter1", [] { return ParkPaths::Enter(1); }},
        {"0Slide1_3", [] { return ParkPaths::Slide(0, 3); }},
        {"0Slide1_3", [] { return ParkPaths::Slide(2, 3); }},
        {"1Slide1_3", [] { return ParkPaths::Slide(1, 3); }},
        {"Queue40", [] { return ParkPaths::Queue(40); }},
    };
    // World 2 shares the slide paths of world 0, while world 1 has its own. That name is
    // registered twice here, so its second round must return the newer object.
    for (const auto& c : cases) {
        const auto path = Line(c.name, 2);
        EXPECT_EQ(c.ask(), path) << c.name;
        EXPECT_EQ(c.ask(), path) << c.name << " asked again";
    }
}

TEST_F(ParkPathsTest, APathRegisteredAgainOrClearedIsNotKept) {
    Line("Queue0", 2);
    ASSERT_EQ(ParkPaths::Queue(0)->Count(), 2);
    Line("Queue0", 5);
    EXPECT_EQ(ParkPaths::Queue(0)->Count(), 5);

    registry.Clear();
    LogCapture log;
    EXPECT_EQ(ParkPaths::Queue(0), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Path not found: Queue0"));

    // The failed request must not be remembered either.
    Line("Queue0", 3);
    EXPECT_EQ(ParkPaths::Queue(0)->Count(), 3);
}

}  // namespace
}  // namespace sp
