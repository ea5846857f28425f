#pragma once

#include <cstdint>
#include <vector>

namespace sp {

// Whether each path follower has a movement under way, kept side by side in one array so the frame
// pass skips the many standing followers (queued or waiting visitors, parked rings) without
// touching them or their nodes, and where on its route a moving one will read next, so the pass
// can ask for that memory ahead. A follower holds its slot from construction to destruction.
class PathFollowerSystem {
public:
    static PathFollowerSystem& Get();

    int Add();
    void Remove(int slot);
    void SetMoving(int slot, bool moving) { moving_[static_cast<std::size_t>(slot)] = moving ? 1 : 0; }
    bool Moving(int slot) const { return moving_[static_cast<std::size_t>(slot)] != 0; }
    void SetRouteAt(int slot, const void* at) { routeAt_[static_cast<std::size_t>(slot)] = at; }
    // The route memory the follower's next step starts reading at, or null.
    const void* RouteAt(int slot) const { return routeAt_[static_cast<std::size_t>(slot)]; }
    // Slots in use.
    std::size_t Count() const { return moving_.size() - free_.size(); }

private:
    std::vector<std::uint8_t> moving_;
    std::vector<const void*> routeAt_;
    std::vector<int> free_;
};

}  // namespace sp
