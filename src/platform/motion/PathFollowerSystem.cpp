/*
 * Hands out slot numbers that index two parallel arrays; Remove only clears a slot's entries, so
 * other slots keep their numbers and the arrays grow only when no slot is free to reuse.
 */
#include "platform/motion/PathFollowerSystem.h"

namespace sp {

PathFollowerSystem& PathFollowerSystem::Get() {
    // Never destroyed: followers torn down during static destruction still give their slots back.
    static PathFollowerSystem* system = new PathFollowerSystem;
    return *system;
}

int PathFollowerSystem::Add() {
    if (!free_.empty()) {
        // The slot given back last is reused first.
        const int slot = free_.back();
        free_.pop_back();
        moving_[static_cast<std::size_t>(slot)] = 0;
        routeAt_[static_cast<std::size_t>(slot)] = nullptr;
        return slot;
    }
    moving_.push_back(0);
    routeAt_.push_back(nullptr);
    return static_cast<int>(moving_.size() - 1);
}

void PathFollowerSystem::Remove(int slot) {
    moving_[static_cast<std::size_t>(slot)] = 0;
    routeAt_[static_cast<std::size_t>(slot)] = nullptr;
    free_.push_back(slot);
}

}  // namespace sp
