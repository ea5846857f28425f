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

}  // namespace sp
