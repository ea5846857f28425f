#pragma once

#include "platform/scene/Component.h"

namespace sp {

// Tells the statistics service when the application pauses, resumes and ends.
class StatsSdkMgr : public Component {
public:
    void Awake() override;
    void OnApplicationPause(bool paused) override;
    // The end of the process (the host calls it once, when the game closes).
    void OnApplicationQuit();
};

}  // namespace sp
