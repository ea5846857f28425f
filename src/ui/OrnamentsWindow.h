#pragma once

#include "economy/OrnamentsMgr.h"
#include "ui/UpgradeWindow.h"

namespace sp {

// Sells the four ornaments of the current world.
class OrnamentsWindow : public UpgradeWindow<OrnamentsWindow, OrnamentsMgr> {};

}  // namespace sp
