#include "platform/motion/MotionComponents.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/motion/PathFollower.h"

namespace sp {

void RegisterMotionComponents(ComponentRegistry& registry) { registry.RegisterType<PathFollower>("PathFollower"); }

}  // namespace sp
