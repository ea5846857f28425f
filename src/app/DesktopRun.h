#pragma once

#include "app/CommandLine.h"

#include <ostream>

namespace sp {

// The game in a desktop window until the window is closed. Without a display: one line on `err`
// pointing to --headless, status 2.
int RunDesktop(const AppOptions& options, std::ostream& err);

// Runs options.seconds of game time as fast as possible, draws one picture offscreen and writes it
// to options.screenshot as PNG. Needs no display.
int RunScreenshot(const AppOptions& options, std::ostream& out, std::ostream& err);

}  // namespace sp
