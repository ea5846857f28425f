#pragma once

#include "core/SingletonComponent.h"

namespace sp {

// The second start-up component: starts the outside services once the scene runs.
class HWManager : public SingletonComponent<HWManager> {
public:
    void Awake() override;
    void Start() override;
};

}  // namespace sp
