#pragma once

#include "app/CommandLine.h"
#include "platform/store/KeyValueStore.h"

#include <ostream>

namespace sp {

// Runs the game for the asked game seconds at the fixed step as fast as the CPU allows, flushes
// the save and prints one JSON report on `out`. Returns the exit status.
// A stop signal (SIGTERM, SIGINT, SIGHUP) ends the run early in the same way.
int RunHeadless(const AppOptions& options, std::ostream& out, std::ostream& err);

// The exit status of a finished run: 1 with one line on `err` when its save could not be
// written at the end, 128 + the signal when a stop signal ended it, else 0.
int EndStatus(const KeyValueStore& store, std::ostream& err);

}  // namespace sp
