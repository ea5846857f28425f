#pragma once

#include "platform/ui/Button.h"

#include <concepts>
#include <functional>
#include <utility>
#include <vector>

namespace sp {

// The click actions a window or view adds when it opens and takes off again, all at once, when it
// closes; a missing button is passed over, and a button already destroyed is no harm.
class ClickListeners {
public:
    void Add(Button* button, std::function<void()> action) {
        if (button) entries.push_back(button->onClick.Subscribe(std::move(action)));
    }
    template <typename C, typename M>
        requires std::derived_from<C, M>
    void Add(Button* button, C* target, void (M::*handler)()) {
        Add(button, [target, handler] { (target->*handler)(); });
    }
    void RemoveAll() { entries.clear(); }

private:
    std::vector<UiEvent<>::Subscription> entries;
};

}  // namespace sp
