/*
 * Multiplies Speed by the frame time, so the spin does not depend on frame rate: 60 over 0.02
 * seconds turns 1.2 degrees.
 */
#include "ui/RotateSelfProxy.h"

#include "platform/loop/Time.h"
#include "platform/scene/Node.h"

namespace sp {

void RotateSelfProxy::Update() {
    Node* node = GetNode();
    const float degrees = static_cast<float>(Speed) * Time::DeltaTime();
    node->SetLocalRotation(node->LocalRotation() * Quat::AngleAxis(degrees, {0, 0, -1}));
}

}  // namespace sp
