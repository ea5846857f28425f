/*
 * Keeps the reset functions in one list and runs them from the back, removing each before its call
 * so that a reset may add new ones.
 */
#include "core/SingletonRegistry.h"

namespace sp {

std::vector<std::function<void()>>& SingletonRegistry::Resets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}

void SingletonRegistry::Add(std::function<void()> reset) { Resets().push_back(std::move(reset)); }

void SingletonRegistry::ResetAll() {
    auto& resets = Resets();
    while (!resets.empty()) {
        auto reset = std::move(resets.back());
        resets.pop_back();
        reset();
    }
}

}  // namespace sp
