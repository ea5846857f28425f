#include "platform/motion/Path.h"

namespace sp {

Path::Path(std::string name, std::vector<WayPoint> points) : name_(std::move(name)), points_(std::move(points)) {
    for (std::size_t i = 1; i < points_.size(); ++i)
        length_ += Vec3::Distance(points_[i - 1].position, points_[i].position);
}

}  // namespace sp
