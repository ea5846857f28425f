#pragma once

#include "core/SingletonComponent.h"

namespace sp {

// The second start-up component: starts the outside services once the scene runs and passes
// every focus change to the app-event log.
class HWManager : public SingletonComponent<HWManager> {
public:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationFocus(bool focused) override;
};

}  // namespace sp
