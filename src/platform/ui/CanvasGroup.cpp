/*
 * Multiplies the alphas of groups from a node up to its root: two nested groups at 0.5 give 0.25.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/scene/Node.h"

namespace sp {

float CanvasGroup::EffectiveAlpha(const Node* node) {
    float alpha = 1;
    for (const Node* n = node; n; n = n->Parent())
        for (const auto& c : n->Components())
            if (auto* group = dynamic_cast<const CanvasGroup*>(c.get()); group && group->Enabled() && !group->IsDestroyed())
                alpha *= group->Alpha();
    return alpha;
}

}  // namespace sp
