#pragma once

#include "platform/loop/Routine.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sp {

// Owns running routines and resumes them once per frame (Tick), in the order they were started.
// A routine runs its first part inside Start, up to its first wait. Stopping is safe from anywhere,
// including from inside a routine: a routine that is executing when it is stopped ends at its next
// wait. A routine that throws is logged and ends.
class RoutineHost {
public:
    RoutineHost() = default;
    ~RoutineHost();
    RoutineHost(const RoutineHost&) = delete;
    RoutineHost& operator=(const RoutineHost&) = delete;

    // An empty name keeps the routine out of Stop(name). Returns an empty handle for an empty or
    // already started routine.
    RoutineHandle Start(Routine routine, std::string name = {});
    void Stop(const RoutineHandle& handle);
    void Stop(const Routine& routine);
    // Stops every routine of this host started under that name.
    void Stop(std::string_view name);
    void StopAll();

    // Resumes every routine whose wait is over. Call once per frame, after the frame's Time step.
    void Tick();
    // Routines started and not yet ended (a stop requested from inside counts as ended).
    int RunningCount() const;

private:
    using State = std::shared_ptr<detail::RoutineState>;

    // When a routine may be due, copied from its state after every resume (a wait is only ever set
    // while its routine runs). A host keeps many routines waiting, each state on a cache line of its
    // own; the tick walks these packed copies and reads a state only once its copy says the wait may
    // be over: from the frame after `frame`, once game time (with the tolerance) reaches `until`.
    // Waits on real time or on another routine have an `until` that lets the state decide.
    struct Wake {
        double until = -std::numeric_limits<double>::infinity();
        std::uint64_t frame = 0;
    };
    // What an ended routine's copy says until the routine is dropped: never due.
    static constexpr Wake ENDED{std::numeric_limits<double>::infinity(), std::numeric_limits<std::uint64_t>::max()};

    void Stop(const State& state);
    // `state` must be held by the caller (not only by the host's list) until the call returns.
    // Copies the routine's new wait unless it ended or the host went.
    void Resume(const State& state);
    void End(const State& state);

    // In start order, with the ended ones not yet dropped (`ended_` of them), and their waits at
    // the same places.
    std::vector<State> routines_;
    std::vector<Wake> wakes_;
    std::size_t ended_ = 0;
    // Routines started and not yet ended or asked to stop: what RunningCount tells, kept as they
    // start and end because the scene asks it of every host it steps.
    std::size_t live_ = 0;
    // The routines one Tick resumes, kept between frames with room for every routine, so a tick
    // does not allocate its list.
    std::vector<State> tickList_;
    // Set while a Tick runs: tells it that a routine destroyed this host.
    bool* destroyedFlag_ = nullptr;
};

}  // namespace sp
