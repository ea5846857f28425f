/*
 * Finds the pools, slides, light and celebration effects in the scene and switches them between
 * three looks. Refresh and OnGlobalValueChange pick a PoolState from the running boosts and hand
 * it to ChangeState, a routine that applies it a frame later. The three pool lists have one entry
 * per world, null where the node is missing, while the two slide lists are flat and hold found
 * objects only. InitData has to fill these lists before the message handlers and routines use
 * them.
 */
#include "park/EffectMgr.h"

#include "core/CoDelegator.h"
#include "core/Send.h"
#include "economy/BaseData.h"
#include "economy/MapMgr.h"
#include "economy/RewardMgr.h"
#include "economy/RewardType.h"
#include "park/ParkScene.h"
#include "platform/look/Animator.h"
#include "platform/look/Light.h"
#include "platform/look/ParticleEffect.h"
#include "platform/look/Renderer.h"
#include "platform/scene/Node.h"

#include <fmt/format.h>

namespace sp {

namespace {
constexpr float NORMAL_LIGHT = 0.8f;
constexpr float SPEED_LIGHT = 0.1f;
// How long ChangeState keeps the golden pools active after the Fade trigger; a wait shorter than
// the fade animation would cut it off.
constexpr float FADE_SECONDS = 1.4f;
// Counted from 0, so this is the park whose nodes are named Park2.
constexpr int ZIPLINE_WORLD = 1;

bool Up(RewardType type) { return RewardMgr::Instance().IsRewardUp(type); }

// A missing node gives an empty list, so the loops that play the tips simply do nothing.
std::vector<ParticleEffect*> EffectsUnder(const Node* node) {
    return node ? node->GetComponentsInChildren<ParticleEffect>(true) : std::vector<ParticleEffect*>{};
}

void Show(Node* node, bool show) {
    if (node) node->SetActive(show);
}
}  // namespace

// The lists are filled before the handlers are registered, so no message meets a half-built
// manager.
void EffectMgr::Init() {
    InitData();
    InitMsg();
}

void EffectMgr::Clear() { ClearMsg(); }

void EffectMgr::InitData() {
    Node* node = GetNode();
    liftUpTip = EffectsUnder(node->Find("liftUpTip"));
    priceUpTip = EffectsUnder(node->Find("pieceUpTip"));
    const Node* unlock = node->Find("FX_newUnlock/yellow");
    newUnlock = unlock ? unlock->GetComponent<ParticleEffect>() : nullptr;
    const Node* sun = ParkScene::FindObject("Directional Light");
    light = sun ? sun->GetComponent<Light>() : nullptr;

    // Emptied first, so a second call does not list the same nodes twice.
    goNormalPoor.clear();
    goDoulbeMoney.clear();
    goDoulbeSpeed.clear();
    slideWater.clear();
    slideWaterLight.clear();
    // The parks hang below the scene node "Parks", which also carries the park manager.
    const int count = MapMgr::Instance().GetMapCount();
    for (int w = 0; w < count; ++w) {
        const int park = w + 1;
        // Pushed even when null, so that entry w stays world w; Show and the fade skip the nulls.
        goNormalPoor.push_back(ParkScene::FindInParks(fmt::format("Park{0}/park{0}/pool", park)));
        goDoulbeMoney.push_back(ParkScene::FindInParks(fmt::format("Park{0}/park{0}/moneyup", park)));
        goDoulbeSpeed.push_back(ParkScene::FindInParks(fmt::format("Park{0}/park{0}/speedup", park)));
        // This world gets its pools but adds nothing to the slide lists.
        if (w == ZIPLINE_WORLD) continue;
        const Node* slides = ParkScene::FindInParks(fmt::format("Park{}/Slide", park));
        if (!slides) continue;
        // Slide names alternate between two numbers by world: w = 3 gives skin 2, so the third
        // slide of that park is "Park4/Slide/slide2_3".
        const int skin = w % 2 + 1;
        for (std::size_t i = 1; i <= slides->ChildCount(); ++i) {
            const std::string slide = fmt::format("Park{0}/Slide/slide{2}_{1}", park, i, skin);
            if (Node* water = ParkScene::FindInParks(slide + "/water"))
                if (Renderer* renderer = water->GetComponent<Renderer>()) slideWater.push_back(renderer);
            if (Node* speed = ParkScene::FindInParks(slide + "/speedup")) slideWaterLight.push_back(speed);
        }
    }
    // Boosts may already be running, so the look is set here without waiting for a change message.
    Refresh();
}

const MessageTable<EffectMgr> EffectMgr::messages{
    {SendType::DataInfoAttributeChange, &EffectMgr::OnDataInfoChange},
    {SendType::CloseUnlockNewWindow, &EffectMgr::OnCloseUnlockNewWindow},
    {SendType::GlobalValueChange, &EffectMgr::OnGlobalValueChange},
};

void EffectMgr::InitMsg() { messages.RegisterAll(this); }

void EffectMgr::ClearMsg() { messages.UnregisterAll(this); }

// With both boosts running, Earn wins here, unlike in OnGlobalValueChange, where the changed type
// is asked first.
void EffectMgr::Refresh() {
    const PoolState look = Up(RewardType::Earn) ? PoolState::MoneyUp : Up(RewardType::Speed) ? PoolState::SpeedUp : PoolState::Normal;
    CoDelegator::Instance().Run(ChangeState(look));
}

void EffectMgr::OnPress() { Send::SendMsg(SendType::StopShowUnlockEffect); }

void EffectMgr::OnDataInfoChange(const Payload& payload) {
    const BaseData* item = payload.Get<BaseData*>(0);
    if (item->GetDataType() == DataType::Lifts) {
        for (ParticleEffect* effect : liftUpTip) effect->Play();
    } else if (item->GetDataType() == DataType::Price) {
        for (ParticleEffect* effect : priceUpTip) effect->Play();
    }
    Refresh();
}

// If Speed changes while both run, the result is SpeedUp; if Speed has just ended and Earn still
// runs, it falls back to MoneyUp. Other reward types leave the look alone.
void EffectMgr::OnGlobalValueChange(const Payload& payload) {
    const RewardType type = payload.Get<RewardType>(0);
    PoolState look;
    // The boost that just changed wins when both run.
    if (type == RewardType::Earn) {
        look = Up(RewardType::Earn) ? PoolState::MoneyUp : Up(RewardType::Speed) ? PoolState::SpeedUp : PoolState::Normal;
    } else if (type == RewardType::Speed) {
        look = Up(RewardType::Speed) ? PoolState::SpeedUp : Up(RewardType::Earn) ? PoolState::MoneyUp : PoolState::Normal;
    } else {
        return;
    }
    CoDelegator::Instance().Run(ChangeState(look));
}

void EffectMgr::OnCloseUnlockNewWindow(const Payload& /*payload*/) {
    if (newUnlock) newUnlock->Play();
}

// Serves the golden look too, since only the speed look changes the slides and the light.
void EffectMgr::SlideWaterNormal() {
    for (Renderer* renderer : slideWater) renderer->SetMaterial(matNomal);
    for (Node* node : slideWaterLight) node->SetActive(false);
    if (light) light->SetIntensity(NORMAL_LIGHT);
}

void EffectMgr::ShowPools(bool normal, bool speed) {
    for (Node* node : goNormalPoor) Show(node, normal);
    for (Node* node : goDoulbeSpeed) Show(node, speed);
}

// The first world's pool stands for all of them, because ChangeState switches the golden pools
// together.
bool EffectMgr::MoneyPoolShown() const { return !goDoulbeMoney.empty() && goDoulbeMoney[0] && goDoulbeMoney[0]->ActiveSelf(); }

void EffectMgr::FadeMoneyPools() {
    for (Node* node : goDoulbeMoney) {
        if (!node || !node->ActiveSelf()) continue;
        if (Animator* animator = node->GetComponent<Animator>()) animator->SetTrigger("Fade");
    }
}

// The look is passed by value, so it survives the wait for the next frame.
Routine EffectMgr::ChangeState(PoolState look) {
    co_await NextFrame{};
    state = look;
    if (look == PoolState::MoneyUp) {
        ShowPools(false, false);
        for (Node* node : goDoulbeMoney) Show(node, true);
        SlideWaterNormal();
        co_return;
    }
    if (look == PoolState::SpeedUp) {
        for (Renderer* renderer : slideWater) renderer->SetMaterial(matSpeedUp);
        for (Node* node : slideWaterLight) node->SetActive(true);
        if (light) light->SetIntensity(SPEED_LIGHT);
    } else {
        SlideWaterNormal();
    }
    const bool normal = look == PoolState::Normal;
    // The new pools come on before the golden ones fade, so there is water to see during the fade.
    ShowPools(normal, !normal);
    if (!MoneyPoolShown()) {
        for (Node* node : goDoulbeMoney) Show(node, false);
        co_return;
    }
    FadeMoneyPools();
    // The nodes must stay active while the animation plays; they are switched off only afterwards.
    co_await Seconds{FADE_SECONDS};
    for (Node* node : goDoulbeMoney) Show(node, false);
}

}  // namespace sp
