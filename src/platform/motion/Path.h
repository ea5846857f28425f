#pragma once

#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

#include <memory>
#include <string>
#include <vector>

namespace sp {

// One point of a path in world space; the rotation is what a mover takes there when it follows
// the way points' own rotations.
struct WayPoint {
    Vec3 position;
    Quat rotation;
};

// A point of a walk along a path, with the distance along the walk from its first point beside
// it, so that a mover's step reads one array.
struct RoutePoint {
    Vec3 position;
    Quat rotation;
    int wayPoint;  // -1 for where an approach walk starts
    float cum;
};

// A named, immutable polyline of way points.
class Path {
public:
    Path(std::string name, std::vector<WayPoint> points);

    const std::string& Name() const { return name_; }
    int Count() const { return static_cast<int>(points_.size()); }
    const WayPoint& At(int index) const { return points_.at(static_cast<std::size_t>(index)); }
    const std::vector<WayPoint>& Points() const { return points_; }
    // Length of the polyline from the first to the last way point.
    float Length() const { return length_; }
    // The distance from way point index - 1 to way point index (0 for the first), worked out
    // once for every mover that walks the leg.
    float LegLength(int index) const { return legLengths_[static_cast<std::size_t>(index)]; }
    // The turn from way point index - 1 to way point index (for 0, from the last back to the
    // first), also worked out once for every mover; nullptr where the two rotations are the same.
    const QuatArc* Turn(int index) const {
        const LegTurn& turn = turns_[static_cast<std::size_t>(index)];
        return turn.turns ? &turn.arc : nullptr;
    }

    // The walk from way point `from` (one of the path's) to the last, and with `closing` on back
    // to way point 0, worked out the first time a mover asks and then shared by every mover that
    // walks it: the movers of a busy park read the same few walks instead of a copy each.
    const std::vector<RoutePoint>& Walk(int from, bool closing) const;
    // Appends that walk to a route, its distances counted on from `start`.
    void AppendWalk(std::vector<RoutePoint>& route, int from, bool closing, float start) const;

private:
    struct LegTurn {
        QuatArc arc;
        bool turns;
    };
    std::string name_;
    std::vector<WayPoint> points_;
    std::vector<float> legLengths_;
    std::vector<LegTurn> turns_;
    float length_ = 0;
    // By 2 * from + closing; made when first asked for, and never changed after.
    mutable std::vector<std::unique_ptr<const std::vector<RoutePoint>>> walks_;
};

}  // namespace sp
