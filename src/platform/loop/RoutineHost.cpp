#include "platform/loop/RoutineHost.h"

#include "platform/log/Log.h"
#include "platform/loop/Time.h"

namespace sp {

RoutineHost::~RoutineHost() {
    if (destroyedFlag_) *destroyedFlag_ = true;
    // The frames die with their host; waiters elsewhere see the routines as ended. A routine that
    // destroys its host is still running: its frame goes when it reaches its next wait.
    std::vector<State> doomed = std::move(routines_);
    routines_.clear();
    for (const State& state : doomed) {
        // Ended ones keep the frame they ended in, which their waiters go by.
        if (state->finished) continue;
        state->finished = true;
        state->finishedFrame = Time::FrameCount();
        state->host = nullptr;
        if (!state->running) state->DestroyFrame();
    }
}

RoutineHandle RoutineHost::Start(Routine routine, std::string name) {
    State state = routine.state_;
    if (!state) {
        Log::Warning("Routine {} not started: it is empty", name);
        return {};
    }
    if (state->started) {
        Log::Error("Routine {} not started: it was started before", name.empty() ? state->name : name);
        return {};
    }
    state->started = true;
    state->host = this;
    state->name = std::move(name);
    state->slot = routines_.size();
    routines_.push_back(state);
    wakes_.emplace_back();
    ++live_;
    // The tick list grows with the routine list, here or, for a routine started during a tick,
    // at the end of that tick; no tick finds more routines ready than it has room for.
    if (!destroyedFlag_ && tickList_.capacity() < routines_.capacity()) tickList_.reserve(routines_.capacity());
    Resume(state);
    return RoutineHandle(state);
}

void RoutineHost::Stop(const RoutineHandle& handle) {
    if (handle.state_) Stop(handle.state_);
}

void RoutineHost::Stop(const Routine& routine) {
    if (routine.state_) Stop(routine.state_);
}

void RoutineHost::Stop(std::string_view name) {
    if (name.empty()) return;
    const std::vector<State> snapshot = routines_;
    for (const State& state : snapshot)
        if (state->name == name) Stop(state);
}

void RoutineHost::StopAll() {
    const std::vector<State> snapshot = routines_;
    for (const State& state : snapshot) Stop(state);
}

void RoutineHost::Stop(const State& state) {
    if (state->host != this || state->finished) return;
    if (state->running) {
        if (!state->stopRequested) --live_;
        state->stopRequested = true;
        return;
    }
    End(state);
}

void RoutineHost::Tick() {
    // Routines started during this pass wait for the next frame. Only routines whose wait is over
    // are listed: time stands still within a frame, and a routine that ends now lets its waiters go
    // only next frame, so none becomes ready during the pass. The list keeps its storage from frame
    // to frame; a tick inside a tick works on a list of its own, and a tick whose host a routine
    // destroys leaves the host alone afterwards.
    std::vector<State> list = std::move(tickList_);
    list.clear();
    const std::uint64_t frame = Time::FrameCount();
    const double gameTime = Time::TimeSinceStart() + detail::ROUTINE_TIME_TOLERANCE;
    const std::size_t count = wakes_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Wake& wake = wakes_[i];
        if (frame <= wake.frame || gameTime < wake.until) continue;
        const State& state = routines_[i];
        if (state->host != this || state->finished) {
            wake = ENDED;
            continue;
        }
        if (!state->running && state->ReadyToResume()) list.push_back(state);
    }
    bool destroyed = false;
    bool* const outer = destroyedFlag_;
    destroyedFlag_ = &destroyed;
    for (const State& state : list) {
        if (state->host != this || state->finished || state->running) continue;
        if (state->ReadyToResume()) Resume(state);
    }
    if (destroyed) {
        if (outer) *outer = true;
        return;
    }
    destroyedFlag_ = outer;
    list.clear();
    if (list.capacity() < routines_.capacity()) list.reserve(routines_.capacity());
    tickList_ = std::move(list);
}

int RoutineHost::RunningCount() const { return static_cast<int>(live_); }

void RoutineHost::Resume(const State& state) {
    state->running = true;
    state->coroutine.resume();
    state->running = false;
    if (state->error) {
        const std::string_view label = state->name.empty() ? std::string_view("(unnamed)") : state->name;
        try {
            std::rethrow_exception(state->error);
        } catch (const std::exception& e) {
            Log::Error("Routine {} failed: {}", label, e.what());
        } catch (...) {
            Log::Error("Routine {} failed", label);
        }
        state->error = nullptr;
    }
    if (state->host != this) {
        // The routine destroyed this host while it ran; only its own frame is left to end.
        state->DestroyFrame();
        return;
    }
    if (state->coroutine.done() || state->stopRequested) {
        End(state);
        return;
    }
    const bool onGameTime = state->wait == detail::RoutineWait::GameTime;
    wakes_[state->slot] = {onGameTime ? state->waitUntil : Wake{}.until, state->waitFrame};
}

void RoutineHost::End(const State& state) {
    const State keep = state;
    if (!keep->stopRequested) --live_;
    keep->finished = true;
    keep->finishedFrame = Time::FrameCount();
    keep->host = nullptr;
    keep->waitOn.reset();
    // An ended routine keeps its place until the ended ones outnumber the rest: closing each gap at
    // once would move every later routine. Ticks and stops pass ended ones by.
    if (++ended_ * 2 > routines_.size()) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < routines_.size(); ++i) {
            if (routines_[i]->finished) continue;
            if (kept != i) {
                routines_[kept] = std::move(routines_[i]);
                wakes_[kept] = wakes_[i];
                routines_[kept]->slot = kept;
            }
            ++kept;
        }
        routines_.resize(kept);
        wakes_.resize(kept);
        ended_ = 0;
    } else {
        wakes_[keep->slot] = ENDED;
    }
    keep->DestroyFrame();
}

}  // namespace sp
