#pragma once

#include "economy/FacilityMgr.h"
#include "ui/UpgradeWindow.h"

namespace sp {

// Sells the three facilities of the current world: ticket station, ticket office and queue.
class FacilityWindow : public UpgradeWindow<FacilityWindow, FacilityMgr> {};

}  // namespace sp
