/*
 * Passes each request to the component's own routine calls, so routines run on this component, not
 * on the object that asked.
 */
#include "core/CoDelegator.h"

namespace sp {

void CoDelegator::Awake() {
    // A rejected duplicate leaves here, before its node is kept across scene loads.
    if (!CheckDuplicate()) return;
    Scene::Get().DontDestroyOnLoad(GetNode());
}

RoutineHandle CoDelegator::Run(Routine routine) { return StartRoutine(std::move(routine)); }

RoutineHandle CoDelegator::Run(Routine routine, std::string name) {
    return StartRoutine(std::move(routine), std::move(name));
}

void CoDelegator::Stop(const Routine& routine) { StopRoutine(routine); }

void CoDelegator::Stop(const RoutineHandle& handle) { StopRoutine(handle); }

void CoDelegator::Stop(std::string_view name) { StopRoutine(name); }

}  // namespace sp
