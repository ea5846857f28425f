/*
 * Drives the look of one park visitor: animation triggers, body material, caps, spray effects, the
 * splash and the coin pop-up. Awake looks up the parts of the model once and keeps plain pointers
 * to them, and the other methods act on those pointers, skipping a part that was not found.
 * Splashes and coin pop-ups are separate nodes borrowed from ObjectPool and handed back on a
 * timer. Reset hides the view and turns its effects, glow and caps off, while the material it
 * picked stays the same.
 */
#include "park/CustomerView.h"

#include "core/ObjectPool.h"
#include "core/SettingsMgr.h"
#include "core/SoundMgr.h"
#include "core/ToolMgr.h"
#include "economy/RoleInfo.h"
#include "platform/device/Random.h"
#include "platform/device/Vibration.h"
#include "platform/look/Animator.h"
#include "platform/look/ParticleEffect.h"
#include "platform/look/Renderer.h"
#include "platform/motion/NodeRef.h"
#include "platform/motion/Tween.h"
#include "platform/scene/Node.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <fmt/format.h>

#include <string>
#include <vector>

namespace sp {

namespace {
// Awake walks this table by the size of mr, so mr must not have more entries than there are paths
// here.
constexpr const char* BODY_PARTS[] = {
    "Bip001/Bip001 Pelvis/Group20914",
    "Bip001/Bip001 Pelvis/Bip001 Spine/Bip001 L Thigh/Object001",
    "Bip001/Bip001 Pelvis/Bip001 Spine/Bip001 R Thigh/Object011",
};
constexpr const char* GLOW = "Bip001/Bip001 Pelvis/Bip001 Spine/Particles";
constexpr const char* CAPS =
    "Bip001/Bip001 Pelvis/Bip001 Spine/Bip001 Spine1/Bip001 Spine2/Bip001 Neck/Bip001 Head/Bip001 HeadNub/cap";
constexpr int ZIPLINE_WORLD = 1;
// The coin pop-up floats above the head and goes away after a second.
constexpr float COIN_HEIGHT = 6.0f;
constexpr float COIN_RISE = 5.5f;
constexpr float COIN_RISE_SECONDS = 0.8f;
// Must stay longer than COIN_RISE_SECONDS: the coin finishes its rise at 0.8 s and its node goes
// back to the pool at 1.0 s.
constexpr float EFFECT_SECONDS = 1.0f;
constexpr int SPRAY_KINDS = 4;
// Seven maxed parks have had at most 19 splashes of all kinds alive at once in half an hour.
constexpr int SPRAYS_READY_PER_KIND = 6;

// Shared by PrepareEffects and OnDropWater, so the splashes made ahead carry the names that are
// asked for later.
std::string SprayName(int kind) { return fmt::format("spray_inpool_{}", kind); }

// Gives null both when the path is missing and when the node there has no effect; Play and Stop
// accept that null.
ParticleEffect* EffectAt(const Node& root, const char* path) {
    const Node* node = root.Find(path);
    return node ? node->GetComponent<ParticleEffect>() : nullptr;
}

void Play(ParticleEffect* effect) {
    if (effect) effect->Play();
}
void Stop(ParticleEffect* effect) {
    if (effect) effect->Stop();
}
}  // namespace

void CustomerView::Awake() {
    Node* node = GetNode();
    anim = node->GetComponentInChildren<Animator>(true);
    psSlide = EffectAt(*node, "spray_slide");
    psSlideBig = EffectAt(*node, "spray_slide_big");
    psWalk = EffectAt(*node, "SpeedUpFx");
    for (std::size_t i = 0; i < mr.size(); ++i) {
        const Node* part = node->Find(BODY_PARTS[i]);
        mr[i] = part ? part->GetComponent<Renderer>() : nullptr;
    }
    psGlow = EffectAt(*node, GLOW);
    // Emptied first so that a second Awake would not list the caps twice. The order of the
    // children is the index ShowMap takes.
    maps.clear();
    if (const Node* caps = node->Find(CAPS))
        for (const auto& cap : caps->Children()) maps.push_back(cap.get());
    goTrail = node->Find("Trail");
    if (goTrail) goTrail->SetActive(false);
    SetMaterial(Mat());
}

// Picks a look on the first call and keeps it, so ShowGoldenBody(false) gives the visitor back the
// same material it had before the glow.
const std::string& CustomerView::Mat() {
    if (mat.empty()) mat = fmt::format("Material/people{}", Random::Range(1, 4));
    return mat;
}

void CustomerView::SetMaterial(const std::string& material) {
    for (Renderer* renderer : mr)
        if (renderer) renderer->SetMaterial(material);
}

void CustomerView::Trigger(const std::string& name) {
    if (anim) anim->SetTrigger(name);
}

void CustomerView::StopMoveEffects() {
    Stop(psSlide);
    Stop(psSlideBig);
    Stop(psWalk);
    if (goTrail) goTrail->SetActive(false);
}

void CustomerView::SetActive(bool isActive) { GetNode()->SetActive(isActive); }

void CustomerView::SetEulerAngles(const Vec3& angles) { GetNode()->SetLocalEulerAngles(angles); }

// Mostly the plain Wait0: a roll below 0.8 takes it, and the rest is shared among the numbered
// variants from Wait1 up. SetRandomIdle has no such preference.
void CustomerView::SetIdle() {
    Trigger(Random::Value() < 0.8f ? std::string("Wait0") : fmt::format("Wait{}", Random::Range(1, 5)));
}

void CustomerView::SetRandomIdle() { Trigger(fmt::format("Wait{}", Random::Range(0, 5))); }

// Only index 1 walks; any other value runs. Walking favours Walk0 in the same 0.8 split as
// SetIdle.
void CustomerView::SetWalk(int animIndex) {
    if (animIndex != 1) {
        Trigger("Run");
        return;
    }
    Trigger(Random::Value() < 0.8f ? std::string("Walk0") : fmt::format("Walk{}", Random::Range(1, 4)));
}

// The special flag matters only in the zipline world, which returns before the spray is started.
// Elsewhere one of two slide animations is picked at even odds.
void CustomerView::SetSlide(bool special) {
    if (id == ZIPLINE_WORLD) {
        Trigger(special ? "Inzipline1" : "Inzipline0");
        return;
    }
    Trigger(Random::Value() > 0.5f ? "Slide" : "Slide2");
    Play(psSlide);
}

void CustomerView::SetFall() {
    Trigger(Random::Value() > 0.5f ? "Fall" : "Fall2");
    StopMoveEffects();
}

void CustomerView::SetSwimming() {
    Trigger("Swimming");
    StopMoveEffects();
}

void CustomerView::OnDropWater() {
    SettingsMgr::Instance().PlayVibrate(HapticType::LightImpact);
    Trigger("IntoWater");
    Stop(psSlide);
    Stop(psSlideBig);
    Stop(psWalk);
    // The upper bound is one past the last kind because Range leaves it out, which keeps the
    // number within the 1 to 4 that PrepareEffects makes.
    const std::string spray = SprayName(Random::Range(1, SPRAY_KINDS + 1));
    if (Node* effect = ObjectPool::Instance().Get("FX", spray, false)) {
        effect->SetPosition(GetNode()->Position());
        effect->ForEachComponentInChildren<ParticleEffect>(true, [](ParticleEffect* ps) { ps->Play(); });
        ToolMgr::RecycleObj(effect, EFFECT_SECONDS);
    }
}

// Fills the pool ahead of play with up to 4 x 6 = 24 splashes. All are held until the end, because
// one recycled inside the loop could be handed straight out again by the next Get, leaving fewer
// nodes than intended.
void CustomerView::PrepareEffects() {
    ObjectPool& pool = ObjectPool::Instance();
    std::vector<Node*> made;
    made.reserve(SPRAY_KINDS * SPRAYS_READY_PER_KIND);
    for (int kind = 1; kind <= SPRAY_KINDS; ++kind) {
        const std::string spray = SprayName(kind);
        for (int i = 0; i < SPRAYS_READY_PER_KIND; ++i) {
            Node* effect = pool.Get("FX", spray, false);
            // Ends this kind only; the outer loop still tries the others.
            if (!effect) break;  // the loader has said why
            // The watch a recycle timer keeps on its node is made here rather than in a frame.
            const NodeRef watched(effect);
            made.push_back(effect);
        }
    }
    for (Node* effect : made) pool.Recycle(effect);
}

void CustomerView::Reset() {
    SetActive(false);
    if (anim) anim->Rebind();
    Stop(psSlide);
    ShowGoldenBody(false);
    Stop(psSlideBig);
    Stop(psWalk);
    Stop(psGlow);
    // No cap has index -1, so this hides them all.
    ShowMap(-1);
    if (goTrail) goTrail->SetActive(false);
}

void CustomerView::ShowGoldenBody(bool isShow) {
    if (isShow) {
        Play(psGlow);
        SetMaterial(MAT_GLOW);
    } else {
        Stop(psGlow);
        SetMaterial(Mat());
    }
}

// The zipline world shows speed with the trail and the other worlds with the big spray, so id must
// not change between switching it on and off.
void CustomerView::ShowSpeedUpInSlide(bool isSpeedUp) {
    if (id == ZIPLINE_WORLD) {
        if (goTrail) goTrail->SetActive(isSpeedUp);
    } else if (isSpeedUp) {
        Play(psSlideBig);
    } else {
        Stop(psSlideBig);
    }
}

void CustomerView::ShowSpeedUpInQueue(bool isShow) {
    if (isShow) {
        Play(psWalk);
    } else {
        Stop(psWalk);
    }
}

void CustomerView::ShowMap(int index) {
    for (std::size_t i = 0; i < maps.size(); ++i) maps[i]->SetActive(static_cast<int>(i) == index);
}

// Shows the amount rising over the visitor's head, with a cap icon when info is given. The sound
// plays even if the pool has no node to give.
void CustomerView::Pay(double money, const RoleInfo* info) {
    Node* effect = ObjectPool::Instance().Get("FX", "money", false);
    if (effect) {
        effect->SetPosition(GetNode()->Position() + Vec3(0, COIN_HEIGHT, 0));
        if (Node* coin = effect->Find("txtCoin")) {
            coin->SetActive(true);
            // A pooled coin still stands where its last rise ended, so it is put back before the
            // tween reads its height: from -0.2 it climbs 5.5 to 5.3. Without this, each reuse
            // would start higher.
            coin->SetLocalPosition(Vec3(0.57f, -0.2f, -0.24f));
            if (Text* text = coin->GetComponent<Text>()) text->SetText(ToolMgr::GetCoinString("+", money));
            // A tween completes only while its target lives, so the plain pointer is safe here.
            Tween::LocalMoveY(coin, coin->LocalPosition().y + COIN_RISE, COIN_RISE_SECONDS)->OnComplete([coin] {
                coin->SetActive(false);
            });
        }
        effect->ForEachComponentInChildren<ParticleEffect>(true, [](ParticleEffect* ps) { ps->Play(); });
        // The cap icon next to the amount names the character that added to it.
        if (Node* icon = effect->Find("txtCoin/Canvas/Icon")) {
            // Both branches set the icon's state, since a reused node may still show or hide it
            // from an earlier payment. Sprite numbers start at one: Id 0 takes cap01.
            if (info) {
                if (Image* image = icon->GetComponent<Image>())
                    image->SetSprite(ObjectPool::GetSprite("Charicon_small", fmt::format("cap0{0}", info->Id() + 1)));
                icon->SetActive(true);
            } else {
                icon->SetActive(false);
            }
        }
        ToolMgr::RecycleObj(effect, EFFECT_SECONDS);
    }
    SoundMgr::Instance().PlayAudio("Earn");
}

}  // namespace sp
