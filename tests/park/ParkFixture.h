#pragma once

#include "platform/math/Vec3.h"
#include "platform/motion/PathRegistry.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

#include <fmt/format.h>

#include <string>
#include <vector>

namespace sp::test {

// A small park built in code: seven parks with a lift of seven chairs each, and every path the
// visitors, chairs and rings follow. Straight lines stand in for the real layout; only the names,
// the way point counts and the roles of the special way points matter to the simulation.
inline constexpr int CHAIRS = 7;
inline constexpr int QUEUE_POINTS = 12;
inline constexpr int LIFT_POINTS = 2 * CHAIRS + 2;
inline constexpr int SLIDE_POINTS = 8;

inline std::vector<WayPoint> Line(const Vec3& from, const Vec3& to, int count) {
    std::vector<WayPoint> points;
    for (int i = 0; i < count; ++i) {
        const float t = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0.0f;
        points.push_back({Vec3::Lerp(from, to, t), Quat()});
    }
    return points;
}

inline void BuildParkFixture() {
    PathRegistry& paths = PathRegistry::Get();
    paths.Clear();
    for (int e = 0; e < 3; ++e) {
        const float x = -20.0f + 3.0f * static_cast<float>(e);
        paths.Register(fmt::format("Queue{}", e), Line({x, 0, -80}, {x, 0, -47}, QUEUE_POINTS));
        paths.Register(fmt::format("Enter{}", e), Line({x, 0, -47}, {-17, 0, -40}, 3));
    }
    // Up from the bottom (way point 0) to the top (way point 13), then back down.
    std::vector<WayPoint> lift = Line({-17, 0, -40}, {-17, 19.5f, 12}, 14);
    for (const WayPoint& back : Line({-15, 18, 10}, {-15, 1, -38}, LIFT_POINTS - 14)) lift.push_back(back);
    paths.Register("LiftPath", lift);
    for (int set = 0; set < 2; ++set)
        for (int p = 1; p <= 20; ++p) {
            // Five slide points from height 19 down to 1, then fall, water surface, swim and exit.
            std::vector<WayPoint> slide = Line({static_cast<float>(p), 19, 12}, {static_cast<float>(p), 1, 40}, 5);
            slide.push_back({{static_cast<float>(p), 0, 44}, Quat()});
            slide.push_back({{static_cast<float>(p), 0, 48}, Quat()});
            slide.push_back({{static_cast<float>(p), 0, 56}, Quat()});
            paths.Register(fmt::format("{}Slide1_{}", set, p), slide);
        }

    Node* parks = Scene::Get().CreateRoot("Parks");
    for (int w = 1; w <= 7; ++w) {
        Node* park = parks->AddChild(fmt::format("Park{}", w));
        Node* liftNode = park->AddChild("Lift");
        for (int c = 0; c < CHAIRS; ++c) {
            Node* chair = liftNode->AddChild(fmt::format("Chair{}", c));
            for (int seats = 1; seats <= 4; ++seats) chair->AddChild(fmt::format("Seats{}", seats));
        }
    }
}

}  // namespace sp::test
