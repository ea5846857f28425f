/*
 * Turns a world state into its fixed text; a value outside the enum reads as "Lock".
 */
#include "economy/MapState.h"

namespace sp {

std::string_view MapStateName(MapState state) {
    switch (state) {
        case MapState::InUse: return "InUse";
        case MapState::Unlock: return "Unlock";
        case MapState::CanUnlock: return "CanUnlock";
        case MapState::Lock: return "Lock";
    }
    return "Lock";
}

}  // namespace sp
