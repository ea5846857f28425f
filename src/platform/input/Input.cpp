/*
 * Passes presses from a first-in, first-out queue to a single slot for the current frame, one at
 * each BeginFrame.
 */
#include "platform/input/Input.h"

#include <deque>

namespace sp {

namespace {
std::deque<Vec2>& Waiting() {
    static std::deque<Vec2> presses;
    return presses;
}
}  // namespace

std::optional<Vec2>& Input::Current() {
    static std::optional<Vec2> current;
    return current;
}

void Input::FeedPress(const Vec2& screen) { Waiting().push_back(screen); }

void Input::BeginFrame() {
    // Cleared first, so a frame with nothing waiting does not see the old press again.
    Current().reset();
    if (Waiting().empty()) return;
    Current() = Waiting().front();
    Waiting().pop_front();
}

void Input::Reset() {
    Waiting().clear();
    Current().reset();
}

}  // namespace sp
