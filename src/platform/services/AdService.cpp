/*
 * Gives each advertisement event kind a fixed name and routes the service's static accessors to
 * one slot shared by Get and Set, with the scripted service as its second type.
 */
#include "platform/services/AdService.h"

#include "platform/headless/ScriptedAdService.h"
#include "platform/services/ServiceSlot.h"

namespace sp {

std::string_view AdEventKindName(AdEventKind kind) {
    switch (kind) {
    case AdEventKind::Loaded: return "Loaded";
    case AdEventKind::FailedToLoad: return "FailedToLoad";
    case AdEventKind::Opening: return "Opening";
    case AdEventKind::FailedToShow: return "FailedToShow";
    case AdEventKind::EarnedReward: return "EarnedReward";
    case AdEventKind::Closed: return "Closed";
    case AdEventKind::LeavingApplication: return "LeavingApplication";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "Unknown";
}

AdService& AdService::Get() { return ServiceSlot<AdService, ScriptedAdService>::Get(); }
void AdService::Set(AdService* service) { ServiceSlot<AdService, ScriptedAdService>::Set(service); }

}  // namespace sp
