#pragma once

namespace sp {

// Events the visitor manager fires into a visitor's state machine.
struct EventId {
    // A view was attached: the state re-applies its animation.
    static constexpr int RefreshCustomView = 0;
    // The slide layout changed under the sliders.
    static constexpr int UpgradeSlide = 1;
    // The player tapped the queue area.
    static constexpr int ClickQueue = 2;
    // Reserved: nothing fires it.
    static constexpr int ClickSlide = 3;
    // Initial placement of a pre-filled queue.
    static constexpr int GererateRandomCustomer = 4;
};

}  // namespace sp
