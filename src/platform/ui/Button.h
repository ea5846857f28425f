#pragma once

#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace sp {

// A control that calls its listeners when pressed, while it is interactable and enabled.
class Button : public Selectable {
public:
    UiEvent<> onClick;

    void OnPointerClick() override {
        if (IsInteractable()) onClick.Invoke();
    }
};

}  // namespace sp
