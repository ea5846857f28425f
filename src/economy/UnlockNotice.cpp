/*
 * Keeps one handler for the whole program and forwards announcements to it; setting another
 * replaces it, and an empty one silences them.
 */
#include "economy/UnlockNotice.h"

#include <utility>

namespace sp {

namespace {
// A function-local static is created on first use, so a handler can be set even during static
// initialisation.
UnlockNotice::Handler& CurrentHandler() {
    static UnlockNotice::Handler handler;
    return handler;
}
}  // namespace

void UnlockNotice::SetHandler(Handler handler) { CurrentHandler() = std::move(handler); }

void UnlockNotice::Announce(UpgradeType type, int level) {
    if (const Handler& handler = CurrentHandler()) handler(type, level);
}

}  // namespace sp
