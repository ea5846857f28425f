#pragma once

#include "platform/scene/Component.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace sp {

// Character animation driven by named triggers. It keeps the state for the front end to draw: the
// animation set it plays from (a resource name, "Animation/gate"), the clip a trigger started
// (named after the trigger) and how far into it the animator is.
//
// Every visible visitor has one, stepped in every frame for a few instructions: it starts on a cache
// line of its own and keeps what the step reads next to the component's own fields, so the step
// finds its data in the line the frame pass fetched ahead for the component.
class alignas(64) Animator : public Component {
public:
    const std::string& Controller() const { return controller_; }
    // Takes another animation set; what was playing is dropped, as after Rebind.
    void SetController(std::string controller);

    // Starts the clip of that trigger from its beginning.
    void SetTrigger(std::string_view trigger);
    // Back to the default state: no clip, nothing triggered.
    void Rebind();

    // The last trigger fired since the last Rebind ("" when none).
    const std::string& CurrentTrigger() const { return current_; }
    // Triggers fired since the last Rebind.
    std::uint64_t TriggerCount() const { return count_; }
    // Seconds into the current clip, at the animator's speed.
    float StateTime() const { return stateTime_; }

    float Speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }

    void Advance(float deltaTime) { stateTime_ += deltaTime * speed_; }
    void Update() override;
    // The animation set and speed; a clone starts in the default state.
    std::unique_ptr<Component> Clone() const override;

private:
    float stateTime_ = 0;
    float speed_ = 1;
    std::string controller_;
    std::string current_;
    std::uint64_t count_ = 0;
};

}  // namespace sp
