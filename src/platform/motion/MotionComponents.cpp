#include "platform/motion/MotionComponents.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/motion/PathFollower.h"

namespace sp {

void RegisterMotionComponents(ComponentRegistry& registry) {
    // Every start of the game registers again; the first registration is the one kept.
    if (registry.Contains("PathFollower")) return;
    registry.RegisterType<PathFollower>("PathFollower");
}

}  // namespace sp
