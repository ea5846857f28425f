#pragma once

#include "platform/math/Vec3.h"
#include "platform/scene/Component.h"

#include <array>
#include <string>
#include <vector>

namespace sp {

class Animator;
class Node;
class ParticleEffect;
class Renderer;
class RoleInfo;

// The visible character of a visitor of the world on screen: animation triggers, effects, cap,
// golden body and the coin pop-up of a payment. Handed from visitor to visitor by the view pool.
class CustomerView : public Component {
public:
    static constexpr const char* MAT_GLOW = "Material/people_glow";

    // Puts enough splash effects in the pool for the busiest parks, so a steady game makes none.
    static void PrepareEffects();

    void Awake() override;

    void SetActive(bool isActive);
    void SetEulerAngles(const Vec3& angles);

    void SetIdle();
    void SetRandomIdle();
    void SetWalk(int animIndex);
    void SetSlide(bool special);
    void SetFall();
    void SetSwimming();
    void OnDropWater();
    void Reset();

    void ShowGoldenBody(bool isShow);
    void ShowSpeedUpInSlide(bool isSpeedUp);
    void ShowSpeedUpInQueue(bool isShow);
    // Shows cap `index` alone; -1 hides every cap.
    void ShowMap(int index);
    void Pay(double money, const RoleInfo* info);

    // The character's own material, picked once for the view's whole life.
    const std::string& Mat();

    int id = 0;
    Animator* anim = nullptr;
    ParticleEffect* psSlide = nullptr;
    ParticleEffect* psSlideBig = nullptr;
    ParticleEffect* psWalk = nullptr;
    std::array<Renderer*, 3> mr{};
    ParticleEffect* psGlow = nullptr;
    std::string mat;
    std::vector<Node*> maps;
    Node* goTrail = nullptr;

private:
    void Trigger(const std::string& name);
    void StopMoveEffects();
    void SetMaterial(const std::string& material);
};

}  // namespace sp
