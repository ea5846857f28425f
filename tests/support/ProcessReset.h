#pragma once

namespace sp::test {

// Every piece of process-wide state the game and the engine keep, put back in one place so no
// fixture misses the next one added. Log sinks are the exception: a LogCapture is attached exactly
// while it lives, so a reset must not take away a capture a test is still reading.

// Ends the run in progress as quitting the game does: the scene and its tweens, every manager and
// window, the message bus, game time, waiting presses, the named paths, the device wishes and the
// statics a run fills. The save, the wall clock, the time zone, the random source, the resources
// folder, the loaded tables and the component types stay, as they do for a player who starts the
// game again.
void EndRun();

// As if the process had just started: EndRun, then an empty internal save, the system clock and
// the machine's time zone, the default random seed, the source tree's resources folder, empty
// tables in English, no component types and the built-in engine services.
void ResetProcess();

}  // namespace sp::test
