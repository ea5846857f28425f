#pragma once

#include "core/SingletonComponent.h"
#include "platform/loop/Routine.h"

#include <string>
#include <string_view>

namespace sp {

// Runs routines for objects that are not components themselves; they live on this one component.
class CoDelegator : public SingletonComponent<CoDelegator> {
public:
    // Routines run here outlive scene loads (a load itself runs as one of them).
    void Awake() override;

    // The handle ends when the routine ends; another routine can co_await it.
    RoutineHandle Run(Routine routine);
    RoutineHandle Run(Routine routine, std::string name);
    void Stop(const Routine& routine);
    void Stop(const RoutineHandle& handle);
    void Stop(std::string_view name);
};

}  // namespace sp
