#pragma once

namespace sp {

class ComponentRegistry;

// Makes the park's components known to scene and object templates by their type names:
// "ParkMgr", "LiftMgr", "EffectMgr", "CustomerViewMgr", "LiftView", "RingView", "CustomerView".
void RegisterParkComponents(ComponentRegistry& registry);

}  // namespace sp
