/*
 * Works out a path's geometry once so that movers can share it. The constructor fills tables of
 * leg lengths and turns, each indexed by the way point where the leg ends; AppendWalk adds up
 * those lengths into running distances, and Walk keeps one finished array per start point and
 * closing choice.
 */
#include "platform/motion/Path.h"

namespace sp {

Path::Path(std::string name, std::vector<WayPoint> points) : name_(std::move(name)), points_(std::move(points)) {
    legLengths_.assign(points_.size(), 0.0f);
    for (std::size_t i = 1; i < points_.size(); ++i) {
        legLengths_[i] = Vec3::Distance(points_[i - 1].position, points_[i].position);
        length_ += legLengths_[i];
    }
    turns_.reserve(points_.size());
    for (std::size_t i = 0; i < points_.size(); ++i) {
        const Quat& from = points_[i > 0 ? i - 1 : points_.size() - 1].rotation;
        const Quat& to = points_[i].rotation;
        const bool turns = !(from == to);
        turns_.push_back({turns ? QuatArc(from, to) : QuatArc(), turns});
    }
}

const std::vector<RoutePoint>& Path::Walk(int from, bool closing) const {
    // From way point 2 with closing the slot is 5; a path of 4 points has 8 slots. Each walk sits
    // behind its own pointer, so filling other slots never moves its points.
    const std::size_t slot = static_cast<std::size_t>(from) * 2 + (closing ? 1 : 0);
    if (walks_.size() <= slot) walks_.resize(points_.size() * 2);
    auto& walk = walks_[slot];
    if (!walk) {
        auto made = std::make_unique<std::vector<RoutePoint>>();
        made->reserve(points_.size() - static_cast<std::size_t>(from) + (closing ? 1 : 0));
        AppendWalk(*made, from, closing, 0);
        walk = std::move(made);
    }
    return *walk;
}

void Path::AppendWalk(std::vector<RoutePoint>& route, int from, bool closing, float start) const {
    float total = start;
    // Between two way points the distance is known already.
    for (int i = from; i < Count(); ++i) {
        const auto at = static_cast<std::size_t>(i);
        if (i > from) total += legLengths_[at];
        route.push_back({points_[at].position, points_[at].rotation, i, total});
    }
    if (closing) {
        // Legs of 3 and 4 with a closing leg of 5 give distances 0, 3, 7 and 12 from a start of 0.
        total += Vec3::Distance(points_.back().position, points_.front().position);
        route.push_back({points_.front().position, points_.front().rotation, 0, total});
    }
}

}  // namespace sp
