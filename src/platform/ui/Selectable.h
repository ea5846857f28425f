#pragma once

#include "platform/scene/Component.h"

namespace sp {

// A control that reacts to a press (a button, a toggle).
class Selectable : public Component {
public:
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }
    // Interactable itself, enabled on an active node, and no canvas group above says otherwise.
    bool IsInteractable() const;

    // A press that landed on this control (or on a graphic below it without a control of its own).
    virtual void OnPointerClick() = 0;

private:
    bool interactable_ = true;
};

}  // namespace sp
