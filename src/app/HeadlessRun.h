#pragma once

#include "app/CommandLine.h"

#include <ostream>

namespace sp {

// Runs the game for the asked game seconds at the fixed step as fast as the CPU allows, flushes
// the save and prints one JSON report on `out`. Returns the exit status.
int RunHeadless(const AppOptions& options, std::ostream& out, std::ostream& err);

}  // namespace sp
