#pragma once

namespace sp {

// Kinds of upgrade items. Lift, Slide and SlideStation only label announcements; no item has them.
enum class UpgradeType {
    Lift = 0,
    TicketOffice = 1,
    Slide = 2,
    Tree = 3,
    Flag = 4,
    Star = 5,
    Balloon = 6,
    Queue = 7,
    TicketStation = 8,
    SlideStation = 9,
};

// Lock state of an upgrade item as the windows describe it.
enum class UpgradeState { Lock = 0, CanUnlock = 1, Unlock = 2 };

}  // namespace sp
