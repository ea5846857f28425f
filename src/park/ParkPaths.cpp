#include "park/ParkPaths.h"

#include "park/SlidingDownState.h"
#include "platform/motion/PathRegistry.h"

#include <array>
#include <cstdint>
#include <string>

namespace sp {

namespace {

// More than any world has queues or slide paths; a number past it is looked up by name each time.
constexpr int KEPT_NUMBERS = 32;

// The paths whose names are one prefix and a number, kept by that number.
class KeptPaths {
public:
    using NameOf = std::string (*)(int number);
    explicit KeptPaths(NameOf nameOf) : nameOf_(nameOf) {}

    std::shared_ptr<const Path> Get(int number) {
        const PathRegistry& registry = PathRegistry::Get();
        if (number < 0 || number >= KEPT_NUMBERS) return registry.Find(nameOf_(number));
        if (generation_ != registry.Generation()) {
            for (auto& path : kept_) path.reset();
            generation_ = registry.Generation();
        }
        auto& path = kept_[static_cast<std::size_t>(number)];
        if (!path) path = registry.Find(nameOf_(number));
        return path;
    }

private:
    NameOf nameOf_;
    std::uint64_t generation_ = 0;
    std::array<std::shared_ptr<const Path>, KEPT_NUMBERS> kept_;
};

}  // namespace

namespace ParkPaths {

std::shared_ptr<const Path> Queue(int entry) {
    static KeptPaths queues([](int number) { return "Queue" + std::to_string(number); });
    return queues.Get(entry);
}

std::shared_ptr<const Path> Enter(int entry) {
    static KeptPaths enters([](int number) { return "Enter" + std::to_string(number); });
    return enters.Get(entry);
}

std::shared_ptr<const Path> Slide(int mapId, int pathNumber) {
    static KeptPaths slides([](int number) { return SlidingDownState::SlidePathName(0, number); });
    static KeptPaths ziplines(
        [](int number) { return SlidingDownState::SlidePathName(SlidingDownState::ZIPLINE_WORLD, number); });
    return (mapId == SlidingDownState::ZIPLINE_WORLD ? ziplines : slides).Get(pathNumber);
}

}  // namespace ParkPaths
}  // namespace sp
