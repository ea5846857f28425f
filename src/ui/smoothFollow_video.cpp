/*
 * Moves a camera through a cycle of states: idle, following a visitor, gliding to targetOver, and
 * idle again. videoBegin and videoOver switch the state, and Update does the moving frame by frame
 * with damping functions whose speed is kept in the velocity fields. ReturnCamera runs on a timer
 * beside Update and puts back the position and size that Start recorded, so Start has to come
 * first.
 */
#include "ui/smoothFollow_video.h"

#include "platform/look/Camera.h"
#include "platform/loop/Time.h"
#include "platform/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace sp {

namespace {

Vec3 SmoothDampVec(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float dt) {
    return {smoothFollow_video::SmoothDamp(current.x, target.x, velocity.x, smoothTime, dt),
            smoothFollow_video::SmoothDamp(current.y, target.y, velocity.y, smoothTime, dt),
            smoothFollow_video::SmoothDamp(current.z, target.z, velocity.z, smoothTime, dt)};
}

// The same, for angles in degrees: the short way round.
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float dt) {
    // From 350 to 10 the difference is -340, which becomes +20, so the damping heads for 370
    // rather than back through 340 degrees.
    float delta = std::fmod(target - current, 360.0f);
    if (delta > 180) delta -= 360;
    if (delta < -180) delta += 360;
    return smoothFollow_video::SmoothDamp(current, current + delta, velocity, smoothTime, dt);
}

}  // namespace

float smoothFollow_video::SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // Keeps omega finite when smoothTime is 0 or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float result = target + (change + temp) * decay;
    // Never past the target.
    if ((target - current > 0) == (result > target)) {
        result = target;
        velocity = 0;
    }
    return result;
}

Camera* smoothFollow_video::Cam() const { return GetNode()->GetComponent<Camera>(); }

void smoothFollow_video::Start() {
    if (targetOver) eu = targetOver->EulerAngles();
    if (Camera* cam = Cam()) cameraSize = cam->OrthographicSize();
    cameraPos = GetNode()->Position();
}

void smoothFollow_video::videoBegin(Node* b) {
    if (state != cameraState::idle) return;
    buddyT = target = b;
    beginDO = true;
    state = cameraState::move;
}

void smoothFollow_video::videoOver(Node* bDown) {
    // An end reported for a visitor other than the one being followed is ignored.
    if (state != cameraState::move || bDown != buddyT) return;
    state = cameraState::moveOver;
    StartRoutine(ReturnCamera(), "ReturnCamera");
}

Routine smoothFollow_video::ReturnCamera() {
    co_await Seconds{RETURN_AFTER};
    GetNode()->SetPosition(cameraPos);
    if (Camera* cam = Cam()) cam->SetOrthographicSize(cameraSize);
    // The state becomes idle 8 + 3 = 11 seconds after videoOver, and videoBegin is ignored until
    // then.
    co_await Seconds{IDLE_AFTER};
    state = cameraState::idle;
}

void smoothFollow_video::Update() {
    const float dt = Time::DeltaTime();
    Node* node = GetNode();
    if (state == cameraState::move) {
        if (!target || target->IsDestroyed()) return;
        if (beginDO) {
            // Taken on the first followed frame, so the first goal is where the camera already
            // stands: a camera at (0, 0, -10) and a visitor at (2, 1, 0) give (-2, -1, -10).
            offset = node->Position() - target->Position();
            beginDO = false;
        }
        node->SetPosition(SmoothDampVec(node->Position(), target->Position() + offset, velocity, smoothTimeFollow, dt));
        return;
    }
    if (state != cameraState::moveOver || !targetOver) return;
    if (Camera* cam = Cam())
        cam->SetOrthographicSize(SmoothDamp(cam->OrthographicSize(), OVER_SIZE, velocityField, smoothTime, dt));
    node->SetPosition(SmoothDampVec(node->Position(), targetOver->Position(), velocity, smoothTime, dt));
    const Vec3 angles = node->EulerAngles();
    const Vec3 goal = targetOver->EulerAngles();
    node->SetEulerAngles({SmoothDampAngle(angles.x, goal.x, velocityR.x, smoothTimeR, dt),
                          SmoothDampAngle(angles.y, goal.y, velocityR.y, smoothTimeR, dt),
                          SmoothDampAngle(angles.z, goal.z, velocityR.z, smoothTimeR, dt)});
    // Leaving moveOver ends the glide, which would otherwise draw the camera to targetOver again
    // once ReturnCamera has put it back.
    if ((node->Position() - targetOver->Position()).Length() < ARRIVED) state = cameraState::over;
}

}  // namespace sp
