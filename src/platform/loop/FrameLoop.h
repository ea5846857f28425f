#pragma once

#include <functional>

namespace sp {

// Drives the game at a fixed step so a run is deterministic given its inputs. Real time is
// accumulated and paid out in whole steps; a long stall is not made up in a burst.
class FrameLoop {
public:
    static constexpr double STEP_SECONDS = 1.0 / 30.0;
    // Steps one Advance may run; owed time beyond that is dropped.
    static constexpr int MAX_STEPS_PER_ADVANCE = 5;

    // Runs exactly one frame: advances Time by one step, then calls frame.
    void Step(const std::function<void()>& frame);
    // Adds real time and runs every step that is due, at most MAX_STEPS_PER_ADVANCE. Returns the
    // number of steps run.
    int Advance(double realSeconds, const std::function<void()>& frame);

    // Real time received but not yet paid out as a step.
    double Pending() const { return accumulator_; }

private:
    double accumulator_ = 0;
};

}  // namespace sp
