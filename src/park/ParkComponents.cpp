#include "park/ParkComponents.h"

#include "park/CustomerView.h"
#include "park/CustomerViewMgr.h"
#include "park/EffectMgr.h"
#include "park/LiftMgr.h"
#include "park/LiftView.h"
#include "park/ParkMgr.h"
#include "park/RingView.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/scene/Node.h"

#include <nlohmann/json.hpp>

namespace sp {

namespace {
template <typename T>
void Add(ComponentRegistry& registry, const char* name) {
    if (registry.Contains(name)) return;
    registry.Register(name, [](Node& node, const nlohmann::json& /*fields*/) -> Component* { return node.AddComponent<T>(); });
}
}  // namespace

void RegisterParkComponents(ComponentRegistry& registry) {
    Add<ParkMgr>(registry, "ParkMgr");
    Add<LiftMgr>(registry, "LiftMgr");
    Add<EffectMgr>(registry, "EffectMgr");
    Add<CustomerViewMgr>(registry, "CustomerViewMgr");
    Add<LiftView>(registry, "LiftView");
    Add<RingView>(registry, "RingView");
    Add<CustomerView>(registry, "CustomerView");
}

}  // namespace sp
