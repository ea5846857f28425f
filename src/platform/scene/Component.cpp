#include "platform/scene/Component.h"

#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace sp {

bool Component::IsActiveAndEnabled() const {
    return enabled_ && !destroyed_ && node_ != nullptr && node_->ActiveInHierarchy();
}

void Component::Destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    Scene::Get().pendingDestroy_ = true;
}

}  // namespace sp
