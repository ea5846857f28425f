#pragma once

#include "core/MessageTable.h"
#include "core/SingletonComponent.h"
#include "park/PoolState.h"
#include "platform/loop/Routine.h"

#include <string>
#include <vector>

namespace sp {

class Light;
class Node;
class ParticleEffect;
class Payload;
class Renderer;

// The look of the parks under the boosts (normal, golden water, bright slides), the celebration
// effects of purchases and the stop of the unlock effect when the player touches the screen.
class EffectMgr : public SingletonComponent<EffectMgr> {
public:
    static constexpr const char* matNomal = "Material/Waterfall_blue";
    static constexpr const char* matSpeedUp = "Material/speedx2";

    void Init();
    void Clear();
    void InitData();
    void InitMsg();
    void ClearMsg();
    void Refresh();

    // A touch began or the primary button went down.
    void OnPress();

    void OnDataInfoChange(const Payload& payload);
    void OnGlobalValueChange(const Payload& payload);
    void OnCloseUnlockNewWindow(const Payload& payload);
    Routine ChangeState(PoolState look);

    std::vector<ParticleEffect*> liftUpTip;
    std::vector<ParticleEffect*> priceUpTip;
    ParticleEffect* newUnlock = nullptr;
    Light* light = nullptr;
    std::vector<Node*> goNormalPoor;
    std::vector<Node*> goDoulbeMoney;
    std::vector<Node*> goDoulbeSpeed;
    std::vector<Renderer*> slideWater;
    std::vector<Node*> slideWaterLight;
    PoolState state = PoolState::Normal;

private:
    static const MessageTable<EffectMgr> messages;
    void SlideWaterNormal();
    void ShowPools(bool normal, bool speed);
    void FadeMoneyPools();
    bool MoneyPoolShown() const;
};

}  // namespace sp
