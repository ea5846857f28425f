/*
 * Plays short effects on an overlay: flights of coins and diamonds, a gift-box burst, a tap
 * sparkle and the banner of a bought ornament. Flights, bursts and sparkles take a node from
 * ObjectPool, place it under this window and give it back when they end. The banner is a single
 * node of the window itself, driven first by a routine and then by a sequence, so one banner has
 * to be stopped before the next begins. Flights are started by direct calls, the rest by messages.
 */
#include "ui/EffectWindow.h"

#include "core/CoDelegator.h"
#include "core/ObjectPool.h"
#include "core/SettingsMgr.h"
#include "core/SoundMgr.h"
#include "core/ToolMgr.h"
#include "core/Util.h"
#include "core/Utility.h"
#include "economy/OrnamentsMgr.h"
#include "economy/UpgradeData.h"
#include "platform/look/Animator.h"
#include "platform/look/Camera.h"
#include "platform/look/ParticleEffect.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tables/RefLanguage.h"
#include "ui/CoinAnimProxy.h"
#include "ui/MainWindow.h"
#include "ui/OrnamentsWindow.h"

#include <utility>

namespace sp {

namespace {

// Calling an empty std::function throws, and callers may leave the action out, hence the test.
void RunNow(const std::function<void()>& callBack) {
    if (callBack) callBack();
}

// Moves an interface node so its pivot lands on a canvas point.
void PlaceAtCanvas(Node* node, const Vec3& position) {
    // The node is shifted by the gap between the wanted and the present canvas position, so its
    // anchors need not be known. Anchored at (10, 20) and lying at canvas (300, 400), a move to
    // (350, 380) gives (60, 0). This relies on the parent's units matching the canvas units.
    auto* rect = node->GetComponent<RectTransform>();
    if (!rect) return;
    rect->SetAnchoredPosition(rect->AnchoredPosition() + (Vec2{position.x, position.y} - rect->CanvasPosition()));
}

void PlayEffects(Node* node) {
    for (ParticleEffect* effect : node->GetComponentsInChildren<ParticleEffect>(true)) effect->Play();
}

}  // namespace

const MessageTable<EffectWindow> EffectWindow::messages{
    {SendType::CloseCollectWindow, &EffectWindow::OnCloseCollectWindow},
    {SendType::ShowClickEffect, &EffectWindow::OnShowClickEffect},
    {SendType::UpgradeDataChange, &EffectWindow::OnUpgradeDataChange},
    {SendType::StopShowUnlockEffect, &EffectWindow::OnStopShowUnlockEffect},
};

void EffectWindow::InitCtrl() {
    Node* root = GetNode();
    rtItem = root->Find("OrnamentsUnlock");
    imgIcon = Util::GetChildControl<Image>(root, "OrnamentsUnlock/bg/ImaOrnament");
    ani = Util::GetChildControl<Animator>(root, "OrnamentsUnlock");
    txtUnlockName = Util::GetChildControl<Text>(root, "OrnamentsUnlock/bg (1)/Text");
    // The banner stays hidden until ShowUnlock switches it on.
    if (rtItem) rtItem->SetActive(false);
}

void EffectWindow::InitMsg() { messages.RegisterAll(this); }

void EffectWindow::ClearMsg() { messages.UnregisterAll(this); }

// Flights ----------------------------------------------------------------------------------------

void EffectWindow::OnShowCoin(const Vec3& start, std::function<void()> callBack) {
    Fly(COINS, MainWindow::TranCoin, start, std::move(callBack));
}

void EffectWindow::OnShowDiamond(const Vec3& start, std::function<void()> callBack) {
    Fly(DIAMONDS, MainWindow::TranDiamond, start, std::move(callBack));
}

void EffectWindow::ShowCoin(const Vec3& start, std::function<void()> callBack) {
    if (EffectWindow* overlay = Instance()) {
        overlay->OnShowCoin(start, std::move(callBack));
    } else {
        RunNow(callBack);
    }
}

void EffectWindow::ShowDiamond(const Vec3& start, std::function<void()> callBack) {
    if (EffectWindow* overlay = Instance()) {
        overlay->OnShowDiamond(start, std::move(callBack));
    } else {
        RunNow(callBack);
    }
}

// A control's pivot is the origin of its local space, so mapping (0, 0) to the canvas gives the
// pivot. A null node gives the canvas origin.
Vec3 EffectWindow::PositionOf(const Node* node) {
    if (!node) return Vec3::Zero();
    const Vec2 p = RectTransform::LocalToCanvas(node).Apply({0, 0});
    return {p.x, p.y, 0.0f};
}

// Every early return still runs the callback, so the caller's reward does not depend on the
// animation being available.
void EffectWindow::Fly(const char* templateName, const Node* target, const Vec3& start,
                       std::function<void()> callBack) {
    // Without the overlay on screen or the top bar there is nothing to fly to: pay now.
    if (!HasOpen() || !target) return RunNow(callBack);
    Node* flight = ObjectPool::Instance().Get("", templateName, GetNode(), true);
    CoinAnimProxy* proxy = flight ? flight->GetComponent<CoinAnimProxy>() : nullptr;
    if (!proxy) {
        // A node without the proxy cannot fly; it goes back to the pool instead of staying on the
        // overlay.
        if (flight) ObjectPool::Instance().Recycle(flight);
        return RunNow(callBack);
    }
    PlaceAtCanvas(flight, start);
    // The node may be destroyed before the coins arrive. The reference lets the callback run
    // regardless and recycles the node only if it still exists.
    NodeRef flightRef(flight);
    // The target's position is read once, at the start, so a target that moves during the flight
    // is not followed.
    proxy->Play(PositionOf(target), [flightRef, callBack = std::move(callBack)] {
        RunNow(callBack);
        if (Node* done = flightRef.Get()) ObjectPool::Instance().Recycle(done);
    });
}

// Messages ---------------------------------------------------------------------------------------

void EffectWindow::OnCloseCollectWindow(const Payload&) {
    // The box is centred on its anchor, only the effects under its "Collect" child are started,
    // and it returns to the pool after 2 seconds.
    Node* box = ObjectPool::Instance().Get(FX_GROUP, GIFT_BOX, GetNode(), true);
    if (!box) return;
    if (auto* rect = box->GetComponent<RectTransform>()) rect->SetAnchoredPosition({0, 0});
    if (Node* collect = box->Find("Collect")) PlayEffects(collect);
    ToolMgr::RecycleObj(box, GIFT_BOX_SECONDS);
}

void EffectWindow::OnShowClickEffect(const Payload& payload) {
    const Vec3 screen = payload.Get<Vec3>(0);
    const Camera* camera = Camera::Main();
    // The tap arrives in screen pixels and is converted with the camera's pixel size; without a
    // camera the screen size is derived from the canvas.
    const Vec2 screenSize = camera ? Vec2{static_cast<float>(camera->PixelWidth()), static_cast<float>(camera->PixelHeight())}
                                   : Canvas::CanvasToScreen(Canvas::Size());
    Node* sparkle = ObjectPool::Instance().Get(FX_GROUP, CLICK_EFFECT, GetNode(), true);
    if (!sparkle) return;
    if (auto* rect = sparkle->GetComponent<RectTransform>())
        rect->SetAnchoredPosition(ToolMgr::ScreenPositonToUiPositon(Canvas::Size(), screenSize, {screen.x, screen.y}));
    PlayEffects(sparkle);
    SoundMgr::Instance().PlayAudio("Click");
    SettingsMgr::Instance().PlayVibrate(HapticType::LightImpact);
    ToolMgr::RecycleObj(sparkle, CLICK_EFFECT_SECONDS);
}

void EffectWindow::OnUpgradeDataChange(const Payload& payload) {
    const UpgradeData* item = payload.Get<UpgradeData*>(0);
    if (!item) return;
    const OrnamentsMgr& ornaments = OrnamentsMgr::Instance();
    const int world = item->MapId();
    const int level = item->level();
    Node* ornament = nullptr;
    switch (item->Type()) {
        case UpgradeType::Tree: ornament = ornaments.GetTree(world, level); break;
        case UpgradeType::Flag: ornament = ornaments.GetFlag(world, level); break;
        case UpgradeType::Star: ornament = ornaments.GetStar(world, level); break;
        case UpgradeType::Balloon: ornament = ornaments.GetBalloon(world, level); break;
        // Other upgrade types leave before anything is touched, so they neither close
        // OrnamentsWindow nor interrupt a running banner.
        default: return;
    }
    WindowMgr::Instance().CloseWindow<OrnamentsWindow>();
    // Old and new banner would share rtItem and seq, so the old one must end before the new
    // routine starts.
    StopShowUnlock();
    // The routine uses the ornament only after two waits, so it gets a NodeRef that can tell
    // whether the node still exists. The two strings are taken by value for the same reason.
    coShowUnlock = CoDelegator::Instance().Run(ShowUnlock(item->ImgName(), NodeRef(ornament), item->name()));
}

void EffectWindow::OnStopShowUnlockEffect(const Payload&) { StopShowUnlock(); }

// The ornament banner ----------------------------------------------------------------------------

void EffectWindow::StopShowUnlock() {
    // The banner may be in its waits, where only the routine is live, or already flying, where
    // only the sequence is. Both are stopped before the node is hidden.
    if (coShowUnlock.Valid()) CoDelegator::Instance().Stop(coShowUnlock);
    coShowUnlock = {};
    if (seq) seq->Kill();
    seq.reset();
    if (rtItem) rtItem->SetActive(false);
}

// Timeline in seconds: "begin" at 0, "over" at 1, take-off at 2, arrival at 3, shrunk at 3.4 and
// hidden at 4.2.
Routine EffectWindow::ShowUnlock(std::string imgName, NodeRef ornament, std::string itemName) {
    if (!rtItem) co_return;
    auto* rect = rtItem->GetComponent<RectTransform>();
    // An earlier flight left the banner over its ornament at scale zero, so position and scale are
    // reset before it is shown.
    if (rect) rect->SetAnchoredPosition({0, 0});
    rtItem->SetLocalScale(Vec3::One());
    if (txtUnlockName)
        txtUnlockName->SetText(Utility::Text::Format("{0} {1}!", RefLanguage::GetValue("Unlock New"), RefLanguage::GetValue(itemName)));
    if (ani) {
        ani->Rebind();
        ani->SetEnabled(true);
    }
    rtItem->SetActive(true);
    if (ani) ani->SetTrigger("begin");
    if (imgIcon) imgIcon->SetSprite(ObjectPool::GetSprite("UI", imgName));
    co_await Seconds{BANNER_STEP_SECONDS};

    if (ani) ani->SetTrigger("over");
    co_await Seconds{BANNER_STEP_SECONDS};

    // From here the sequence drives position and scale, so the animator is switched off and the
    // two do not compete for the node.
    if (ani) ani->SetEnabled(false);
    // The banner's own position is the fallback: with no ornament or camera it stays where it is
    // and shrinks there.
    Vec3 destination = PositionOf(rtItem);
    const Camera* camera = Camera::Main();
    if (Node* target = ornament.Get(); target && camera) {
        const Vec2 p = Canvas::WorldToCanvas(*camera, target->Position());
        destination = {p.x, p.y, 0.0f};
    }
    Node* banner = rtItem;
    seq = Sequence::Create();
    // The tween reads through PositionOf and writes through PlaceAtCanvas, which keeps the start,
    // the end and each step in canvas coordinates.
    seq->Append(Tween::To([banner] { return PositionOf(banner); }, [banner](const Vec3& p) { PlaceAtCanvas(banner, p); },
                          destination, BANNER_FLY_SECONDS))
        .Append(Tween::Scale(banner, 0.0f, BANNER_SHRINK_SECONDS))
        .AppendInterval(BANNER_LINGER_SECONDS)
        .AppendCallback([banner] { banner->SetActive(false); });
    seq->SetLink(banner);
}

}  // namespace sp
