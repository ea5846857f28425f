#pragma once

namespace sp {

class ComponentRegistry;

// Makes the motion components known to templates: "PathFollower" (no fields; the code that moves
// a node gives it its path and speed).
void RegisterMotionComponents(ComponentRegistry& registry);

}  // namespace sp
