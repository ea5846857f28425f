#pragma once

#include "core/SingletonComponent.h"
#include "platform/loop/Routine.h"
#include "platform/math/Vec3.h"

namespace sp {

class Camera;
class Node;

enum class cameraState { idle = 0, move = 1, moveOver = 2, over = 3 };

// Follows a visitor with an orthographic camera for a recorded clip: videoBegin starts following
// it, videoOver glides to a final view, then the camera goes back where it was. Driven from the
// scene, not by the game's own code.
class smoothFollow_video : public SingletonComponent<smoothFollow_video> {
public:
    static constexpr float OVER_SIZE = 17;
    static constexpr float RETURN_AFTER = 8;
    static constexpr float IDLE_AFTER = 3;
    static constexpr float ARRIVED = 0.01f;

    cameraState state = cameraState::idle;
    Node* target = nullptr;
    float smoothTimeFollow = 0.3f;
    float smoothTime = 0.3f;
    float smoothTimeR = 0.3f;
    Node* targetOver = nullptr;
    bool beginDO = true;
    Vec3 velocity;
    Vec3 velocityR;
    float posTempX = 0, posTempY = 0, posTempZ = 0;
    float velocityField = 0;
    Vec3 eu;
    float cameraSize = 0;
    Vec3 cameraPos;
    Node* buddyT = nullptr;

    void Start() override;
    // Follows the camera after everything else has moved this frame.
    void Update() override;

    void videoBegin(Node* b);
    void videoOver(Node* bDown);

    // Critically damped approach of current toward target (as a spring that never overshoots).
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);

private:
    Routine ReturnCamera();
    Camera* Cam() const;

    Vec3 offset;
};

}  // namespace sp
