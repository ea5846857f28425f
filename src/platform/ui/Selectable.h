#pragma once

#include "platform/scene/Component.h"

namespace sp {

// A control that reacts to a press (a button, a toggle). A press goes down on it, may slide off
// and back on while held, and acts only when it is released over the control.
class Selectable : public Component {
public:
    ~Selectable() override;

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }
    // Interactable itself, enabled on an active node, and no canvas group above says otherwise.
    bool IsInteractable() const;

    // Held down by a press that is still over it: what the pressed look shows.
    bool IsPressed() const { return pressed_; }

    // A press went down on this control.
    virtual void OnPointerDown() { pressed_ = true; }
    // The held press moved onto (true) or off (false) the control.
    virtual void OnPointerOver(bool over) { pressed_ = over; }
    // The held press ended, over the control or not (a click follows when it was over).
    virtual void OnPointerUp() { pressed_ = false; }
    // A press that was released on this control (or on a graphic below it without a control of
    // its own).
    virtual void OnPointerClick() = 0;

private:
    bool interactable_ = true;
    bool pressed_ = false;
};

}  // namespace sp
