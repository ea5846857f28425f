#pragma once

namespace sp {

// Turns SIGTERM, SIGINT and SIGHUP into a request that the frame loops see, so a run stopped
// from outside ends cleanly, the way closing the window ends it. The handler only records which
// signal came; a second one of the same kind acts as if none were handled (it ends the process).
class StopSignal {
public:
    static void Install();
    static bool Requested();
    // The signal that asked to stop; 0 while none did.
    static int Number();
};

}  // namespace sp
