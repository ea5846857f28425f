/*
 * Decides whether a control may react, and drops its held press on destruction so the event system
 * keeps no pointer to it.
 */
#include "platform/ui/Selectable.h"

#include "platform/scene/Node.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"

namespace sp {

Selectable::~Selectable() { EventSystem::Forget(this); }

bool Selectable::IsInteractable() const {
    if (!interactable_ || !IsActiveAndEnabled()) return false;
    // Starts at the control's own node; one enabled, non-interactable group refuses.
    for (const Node* n = GetNode(); n; n = n->Parent())
        for (const auto& c : n->Components())
            if (auto* group = dynamic_cast<const CanvasGroup*>(c.get()))
                if (group->Enabled() && !group->IsDestroyed() && !group->Interactable()) return false;
    return true;
}

}  // namespace sp
