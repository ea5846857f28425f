/*
 * Starts the children together from zero scale; each grows to 1.3 in 0.4 seconds, then settles to
 * 1 in 0.1, half a second in all.
 */
#include "ui/ScaleProxy.h"

#include "platform/motion/Sequence.h"
#include "platform/scene/Node.h"

namespace sp {

void ScaleProxy::Show() {
    GetNode()->SetActive(true);
    for (const auto& child : GetNode()->Children()) {
        Node* node = child.get();
        node->SetLocalScale(Vec3::Zero());
        auto pop = Sequence::Create();
        pop->Append(Tween::Scale(node, OVERSHOOT, GROW_SECONDS)).Append(Tween::Scale(node, 1.0f, SETTLE_SECONDS));
        pop->SetLink(node);
    }
}

}  // namespace sp
