#pragma once

#include <memory>

namespace sp {

class Path;

// The paths visitors and rings take in a world, looked up by name once and then kept: several
// visitors a second step into a queue, onto the way to the lift or down a slide, and a look-up by
// name builds the name and compares strings. A path registered again, or the registry cleared, is
// looked up afresh at the next ask; a missing one is asked for (and logged) every time.
namespace ParkPaths {

std::shared_ptr<const Path> Queue(int entry);
std::shared_ptr<const Path> Enter(int entry);
std::shared_ptr<const Path> Slide(int mapId, int pathNumber);

}  // namespace ParkPaths
}  // namespace sp
