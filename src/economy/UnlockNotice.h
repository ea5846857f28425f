#pragma once

#include "economy/UpgradeType.h"

#include <functional>

namespace sp {

// Announces a new slide or a bigger lift to whoever shows it. The park and the economy sit below
// the windows and cannot open one, so the window layer installs the handler at start-up; with no
// handler (a run without windows) an announcement is dropped.
class UnlockNotice {
public:
    using Handler = std::function<void(UpgradeType type, int level)>;

    static void SetHandler(Handler handler);
    static void Announce(UpgradeType type, int level);
};

}  // namespace sp
