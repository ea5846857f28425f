#include "platform/loop/Routine.h"

#include "platform/loop/Time.h"

namespace sp {

namespace {
const std::string NO_NAME;
}  // namespace

namespace detail {

void RoutineState::DestroyFrame() {
    if (!coroutine) return;
    // Clear first: destroying the frame may run destructors that reach this state again.
    std::coroutine_handle<> frame = coroutine;
    coroutine = nullptr;
    frame.destroy();
}

}  // namespace detail

const std::string& RoutineHandle::Name() const { return state_ ? state_->name : NO_NAME; }

Routine Routine::promise_type::get_return_object() {
    auto shared = std::allocate_shared<detail::RoutineState>(PoolAllocator<detail::RoutineState>{});
    shared->coroutine = std::coroutine_handle<promise_type>::from_promise(*this);
    state = shared.get();
    return Routine(std::move(shared));
}

detail::RoutineAwaiter Routine::promise_type::await_transform(NextFrame) {
    state->wait = detail::RoutineWait::NextFrame;
    state->waitFrame = Time::FrameCount();
    state->waitOn.reset();
    return {};
}

detail::RoutineAwaiter Routine::promise_type::await_transform(Seconds wait) {
    state->wait = detail::RoutineWait::GameTime;
    state->waitFrame = Time::FrameCount();
    state->waitUntil = Time::TimeSinceStart() + static_cast<double>(wait.seconds);
    state->waitOn.reset();
    return {};
}

detail::RoutineAwaiter Routine::promise_type::await_transform(RealSeconds wait) {
    state->wait = detail::RoutineWait::RealTime;
    state->waitFrame = Time::FrameCount();
    state->waitUntil = Time::UnscaledTime() + static_cast<double>(wait.seconds);
    state->waitOn.reset();
    return {};
}

detail::RoutineAwaiter Routine::promise_type::await_transform(const RoutineHandle& handle) {
    state->wait = detail::RoutineWait::OtherRoutine;
    state->waitFrame = Time::FrameCount();
    state->waitOn = handle.state_;
    // A routine that ended in an earlier frame lets the waiter go on at once; a stop request makes
    // the waiter suspend so its host can end it.
    const bool done = !handle.state_ || handle.state_->DoneBefore(Time::FrameCount());
    return {done && !state->stopRequested};
}

}  // namespace sp
