#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace sp {

// `splashpark simulate`: bots play the game headless for hours of game time and chart the
// progress. args are the words after `simulate`:
//   --hours H --strategy NAME [--seed N] [--out DIR] [--save PATH]
//   --compare NAME,NAME,... --hours H [--seed N] [--out DIR] [--save PATH]
// A given save is read into memory and never written. Returns 0 on success, 2 on a usage error
// (one line on err), 1 when a file cannot be read or written.
int RunSimulateCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace sp
