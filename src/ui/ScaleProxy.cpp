#include "ui/ScaleProxy.h"

#include "platform/loop/Time.h"
#include "platform/scene/Node.h"

#include <algorithm>

namespace sp {

namespace {
float EaseOut(float t) { return 1 - (1 - t) * (1 - t); }
}  // namespace

void ScaleProxy::Show() {
    GetNode()->SetActive(true);
    for (const auto& child : GetNode()->Children()) child->SetLocalScale(Vec3::Zero());
    elapsed = 0;
    popping = true;
}

void ScaleProxy::Update() {
    if (!popping) return;
    elapsed += Time::DeltaTime();
    float scale;
    if (elapsed < GROW_SECONDS) {
        scale = OVERSHOOT * EaseOut(elapsed / GROW_SECONDS);
    } else {
        const float t = std::min((elapsed - GROW_SECONDS) / SETTLE_SECONDS, 1.0f);
        scale = OVERSHOOT + (1 - OVERSHOOT) * EaseOut(t);
        if (t >= 1) popping = false;
    }
    for (const auto& child : GetNode()->Children()) child->SetLocalScale({scale, scale, scale});
}

}  // namespace sp
