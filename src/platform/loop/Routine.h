#pragma once

#include "platform/loop/Time.h"
#include "platform/memory/BlockPool.h"

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>

namespace sp {

class RoutineHost;

// What a routine can wait for. Every wait lasts at least until the next frame.
struct NextFrame {};
// Game seconds: they stretch under a time scale below 1 and never pass while it is 0.
struct Seconds {
    float seconds = 0;
};
// Real seconds, untouched by the time scale.
struct RealSeconds {
    float seconds = 0;
};

namespace detail {

enum class RoutineWait { NextFrame, GameTime, RealTime, OtherRoutine };

// Waits end on sums of frame steps; a wait of 0.3 s must not miss its frame by a rounding error.
inline constexpr double ROUTINE_TIME_TOLERANCE = 1e-6;

// Shared by a routine's copies, its handles and its host. It owns the coroutine frame, so the frame
// is destroyed exactly once: when the host ends the routine, or with the last reference to a routine
// that never started.
struct RoutineState {
    RoutineState() = default;
    RoutineState(const RoutineState&) = delete;
    RoutineState& operator=(const RoutineState&) = delete;
    ~RoutineState() { DestroyFrame(); }

    void DestroyFrame();
    // Inline: every tick asks it of every waiting routine, and most are not due.
    bool ReadyToResume() const {
        const std::uint64_t frame = Time::FrameCount();
        if (frame <= waitFrame) return false;
        // Tested in turn, the two common waits first, rather than through a jump table.
        if (wait == RoutineWait::GameTime) return Time::TimeSinceStart() + ROUTINE_TIME_TOLERANCE >= waitUntil;
        if (wait == RoutineWait::NextFrame) return true;
        if (wait == RoutineWait::RealTime) return Time::UnscaledTime() + ROUTINE_TIME_TOLERANCE >= waitUntil;
        return !waitOn || waitOn->DoneBefore(frame);
    }
    // A routine counts as done for its waiters once it finished or was stopped.
    bool DoneBefore(std::uint64_t frame) const { return finished && finishedFrame < frame; }

    std::coroutine_handle<> coroutine;
    std::string name;
    RoutineHost* host = nullptr;
    // Its place in its host's list, kept by the host.
    std::size_t slot = 0;
    bool started = false;
    bool running = false;
    bool stopRequested = false;
    bool finished = false;
    std::uint64_t finishedFrame = 0;
    std::exception_ptr error;

    RoutineWait wait = RoutineWait::NextFrame;
    std::uint64_t waitFrame = 0;
    double waitUntil = 0;
    std::shared_ptr<RoutineState> waitOn;
};

struct RoutineAwaiter {
    bool ready = false;
    bool await_ready() const noexcept { return ready; }
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    void await_resume() const noexcept {}
};

}  // namespace detail

// Refers to a started routine: it can be stopped through it, and another routine can wait on it
// with `co_await handle` (resuming in the frame after the routine ended). Cheap to copy; outlives
// the routine safely. An empty handle counts as done.
class RoutineHandle {
public:
    RoutineHandle() = default;

    bool Valid() const { return state_ != nullptr; }
    // Finished, stopped, or empty.
    bool IsDone() const { return !state_ || state_->finished; }
    const std::string& Name() const;

    friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;

private:
    friend class Routine;
    friend class RoutineHost;
    explicit RoutineHandle(std::shared_ptr<detail::RoutineState> state) : state_(std::move(state)) {}
    std::shared_ptr<detail::RoutineState> state_;
};

// The return type of a routine: a coroutine that waits across frames with
//   co_await NextFrame{};  co_await Seconds{2};  co_await RealSeconds{0.3f};  co_await handle;
// Nothing runs until a host starts it. Copies refer to the same coroutine, so a caller that keeps
// one can later stop the routine by it.
class Routine {
public:
    struct promise_type {
        detail::RoutineState* state = nullptr;

        // Routine frames come from the block pool: a routine started every frame reuses the frame
        // of one that ended instead of allocating.
        static void* operator new(std::size_t size) { return BlockPool::Allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { BlockPool::Free(frame, size); }

        Routine get_return_object();
        std::suspend_always initial_suspend() const noexcept { return {}; }
        std::suspend_always final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() const noexcept { state->error = std::current_exception(); }

        detail::RoutineAwaiter await_transform(NextFrame);
        detail::RoutineAwaiter await_transform(Seconds wait);
        detail::RoutineAwaiter await_transform(RealSeconds wait);
        detail::RoutineAwaiter await_transform(const RoutineHandle& handle);
    };

    Routine() = default;

    bool Valid() const { return state_ != nullptr; }
    bool IsStarted() const { return state_ && state_->started; }
    bool IsDone() const { return state_ && state_->finished; }
    // The handle of this routine, to wait on it or stop it.
    RoutineHandle Handle() const { return RoutineHandle(state_); }

    friend bool operator==(const Routine&, const Routine&) = default;

private:
    friend class RoutineHost;
    explicit Routine(std::shared_ptr<detail::RoutineState> state) : state_(std::move(state)) {}
    std::shared_ptr<detail::RoutineState> state_;
};

}  // namespace sp
