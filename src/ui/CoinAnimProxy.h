#pragma once

#include "platform/math/Vec3.h"
#include "platform/motion/Sequence.h"
#include "platform/scene/Component.h"

#include <functional>
#include <memory>
#include <vector>

namespace sp {

class Node;

// Animates one bunch of coins or diamonds: the pieces (the node's children) burst out from the
// node's position, then fly to a point of the canvas.
class CoinAnimProxy : public Component {
public:
    // Seconds of the burst, seconds of the flight, and how far (canvas units) a piece bursts out.
    float exploreTime = 0.6f;
    float flyTime = 1.0f;
    float radius = 200.0f;
    // The pause after the first piece lands before the flight counts as done.
    static constexpr float LAND_PAUSE = 0.1f;

    void Awake() override;
    // Sends every piece from here to `target` (canvas coordinates); `onComplete` runs once, when
    // the first piece has landed and paused (after TotalTime, also without pieces).
    void Play(const Vec3& target, std::function<void()> onComplete);
    // Seconds from Play to onComplete.
    float TotalTime() const { return exploreTime + flyTime + LAND_PAUSE; }

private:
    std::vector<Node*> coins;
    std::vector<std::shared_ptr<Sequence>> seq;
};

}  // namespace sp
