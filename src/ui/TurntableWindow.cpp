/*
 * Runs the dial as a per-frame coroutine and turns its resting angle into a paid prize. A press of
 * the button starts StartTurn, directly for the first spin and through a rewarded video for later
 * ones; a press during a spin sets userStop, which the coroutine reads on its next frame. It then
 * brakes to the angle from StopTarget and hands that to TurnResult, which counts the spin, finds
 * the prize through SegmentAt and pays it. The coroutine, the button handler and SetActive share
 * state, isPause and userStop, and Update repeats SetActive so that a video loaded meanwhile
 * enables the button.
 */
#include "ui/TurntableWindow.h"

#include "core/CoDelegator.h"
#include "core/LocalSave.h"
#include "core/ObjectPool.h"
#include "core/Send.h"
#include "core/ToolMgr.h"
#include "core/Util.h"
#include "economy/CurrencyMgr.h"
#include "economy/GuideId.h"
#include "economy/GuideInfo.h"
#include "economy/GuideMgr.h"
#include "economy/TurntableMgr.h"
#include "platform/log/Log.h"
#include "platform/loop/Time.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/AdManager.h"
#include "ui/EffectWindow.h"

#include <cmath>

namespace sp {

namespace {

// Both places that start the spin and the Stop in DestroyUI must use the same name, or the stop
// would miss the routine.
constexpr const char* SPIN_ROUTINE = "TurntableWindow.StartTurn";
constexpr int COLLECT_STEP = static_cast<int>(GuideId::TurntableCollectBtn);
// Fixes the dial at 360 / 45 = 8 segments. StopTarget works with this value while SegmentAt
// divides by the number of prizes, so both describe the same segments when there are eight prizes.
constexpr float SEGMENT_DEGREES = 45.0f;
constexpr float HALF_SEGMENT_DEGREES = SEGMENT_DEGREES / 2;

// Runs on every press of the spin button; once the step is complete it returns at once.
void CompleteCollectStep() {
    GuideMgr& guides = GuideMgr::Instance();
    if (guides.IsComplete(COLLECT_STEP)) return;
    if (GuideInfo* info = guides.GetGuideInfo(COLLECT_STEP)) info->CompleteGuide(true);
}

void Show(Node* node, bool shown) {
    if (node) node->SetActive(shown);
}

}  // namespace

const MessageTable<TurntableWindow> TurntableWindow::messages{
    {SendType::CheckOffline, &TurntableWindow::OnCheckOffline},
};

void TurntableWindow::InitCtrl() {
    Node* root = GetNode();
    dial = root->Find("turntable");
    btnCollect = Util::GetChildControl<Button>(root, "btnYes");
    imgCollect = Util::GetChildControl<Image>(root, "btnYes");
    btnClose = root->Find("close");
    txtFree = root->Find("btnYes/txtFree");
    goLuckyTxt = root->Find("btnYes/Text");
    goStopTxt = root->Find("btnYes/txtStop");
    // A missing entry reads as 0, which is what makes the first spin free.
    openTimes = LocalSave::GetInt(turnCountKey, 0);
}

void TurntableWindow::SetOpenTimes(int value) {
    openTimes = value;
    LocalSave::SetInt(turnCountKey, value);
}

void TurntableWindow::OnPreOpen() {
    curTime = 0.0f;
    RefreshView();
}

void TurntableWindow::OnOpen() {
    if (!GuideMgr::Instance().IsComplete(COLLECT_STEP))
        Send::SendMsg(SendType::RequestShowGuide, {true, COLLECT_STEP, imgCollect});
}

void TurntableWindow::InitMsg() {
    messages.RegisterAll(this);
    listeners.Add(btnClose ? btnClose->GetComponent<Button>() : nullptr, this, &TurntableWindow::CloseWindow);
    listeners.Add(btnCollect, this, &TurntableWindow::OnBtnCollect);
}

void TurntableWindow::ClearMsg() {
    messages.UnregisterAll(this);
    listeners.RemoveAll();
}

// The coroutine works on this window's members, so it must not resume after they are gone.
void TurntableWindow::DestroyUI() { CoDelegator::Instance().Stop(SPIN_ROUTINE); }

void TurntableWindow::OnCheckOffline(const Payload&) { RefreshView(); }

void TurntableWindow::Update() {
    curTime += Time::DeltaTime();
    if (curTime < refreshTime) return;
    curTime = 0.0f;
    SetActive();
}

void TurntableWindow::SetDialAngle(float degrees) {
    if (dial) dial->SetLocalEulerAngles({0.0f, 0.0f, degrees});
}

void TurntableWindow::RefreshView() {
    items = TurntableMgr::Instance().GetTurntableItems();
    if (dial) {
        const auto& segments = dial->Children();
        // Stops at the shorter of the two lists, so neither a dial with spare children nor a
        // longer prize list is read past its end.
        for (std::size_t i = 0; i < segments.size() && i < items.size(); ++i) {
            Node* segment = segments[i].get();
            if (auto* count = Util::GetChildControl<Text>(segment, "TxtCount")) count->SetText(ToolMgr::GetCoinString(items[i].RewardCount()));
            if (auto* icon = Util::GetChildControl<Image>(segment, "icon"))
                icon->SetSprite(ObjectPool::GetSprite("Common", items[i].Type() == TurnbableRewardType::Coin ? "money" : "diamond"));
        }
    }
    // A return to the game while the wheel turns re-labels the prizes but leaves the spin alone.
    if (state != TurntableState::Idle) return;
    result = 0.0f;
    SetDialAngle(0.0f);
    Show(txtFree, openTimes == 0);
    Show(goLuckyTxt, true);
    Show(goStopTxt, false);
    Show(btnClose, true);
    SetActive();
}

void TurntableWindow::SetActive() {
    auto sprite = [this](const char* name) {
        if (imgCollect) imgCollect->SetSprite(ObjectPool::GetSprite("UI", name));
    };
    auto enable = [this](bool enabled) {
        if (btnCollect) btnCollect->SetEnabled(enabled);
    };
    // Tested first. The count goes up only in TurnResult, so it is still 0 through the whole free
    // spin: the button stays enabled for the stop tap, and the labels stay as StartTurn set them.
    if (openTimes == 0) {
        enable(true);
        sprite("collect_noad2");
    } else if (isPause) {
        // The dial rests and the next spin costs a video, so readiness is asked again on each
        // call.
        const bool ready = AdManager::Instance().IsReadyReward();
        enable(ready);
        sprite(ready ? "btn_collect" : "btn_collect_off");
        Show(goLuckyTxt, true);
        Show(goStopTxt, false);
    } else if (!userStop) {
        enable(true);
        sprite("collect_noad2");
        Show(goLuckyTxt, false);
        Show(goStopTxt, true);
    } else {
        // The stop tap is already taken and the dial is braking, so the button stays off until the
        // spin ends.
        enable(false);
        sprite("btn_collect_off");
        Show(goLuckyTxt, true);
        Show(goStopTxt, false);
    }
}

void TurntableWindow::OnBtnCollect() {
    // A press while the dial moves is a stop, never a second spin. Only userStop ends the turning
    // loop; a state other than Idle keeps RefreshView from resetting the dial and SuccessAD from
    // starting another spin.
    if (state != TurntableState::Idle) {
        state = TurntableState::Stopping;
        userStop = true;
    } else if (openTimes == 0) {
        CoDelegator::Instance().Run(StartTurn(), SPIN_ROUTINE);
    } else {
        AdManager::Instance().ShowReward(AdType::Turntable, [this](const std::string&) { SuccessAD(); }, [] {});
    }
    // Redrawn now, so the press shows at once and not up to refreshTime later.
    SetActive();
    CompleteCollectStep();
}

void TurntableWindow::SuccessAD() {
    // A video that ends after the window closed, or while a spin runs, starts nothing.
    if (!HasOpen() || state != TurntableState::Idle) return;
    CoDelegator::Instance().Run(StartTurn(), SPIN_ROUTINE);
    SetActive();
}

// Rounds up to a whole number of half segments, then to an odd one, and adds 12 * 45 = 540
// degrees. Stopped at 100: 100 / 22.5 = 4.44, up to 5, already odd, so 112.5 + 540 = 652.5.
// Stopped at 40: 1.78, up to 2, then 3, so 67.5 + 540 = 607.5.
float TurntableWindow::StopTarget(float stopAngle) {
    int b = static_cast<int>(std::ceil(stopAngle / HALF_SEGMENT_DEGREES));
    // An odd number of half segments is the middle of a segment.
    if (b % 2 == 0) b += 1;
    return static_cast<float>(b) * HALF_SEGMENT_DEGREES + stopTurnStep * SEGMENT_DEGREES;
}

// Drops whole turns, and the cast cuts the fraction: with eight prizes 652.5 leaves 292.5, and
// 292.5 / 45 = 6.5 gives index 6. Resting at half a segment keeps float error away from the
// borders. Without prizes it returns 0, which TurnResult rejects because the list is empty.
int TurntableWindow::SegmentAt(float angle, int prizeCount) {
    if (prizeCount <= 0) return 0;
    const float turned = std::fmod(angle, 360.0f);
    return static_cast<int>(turned / (360.0f / static_cast<float>(prizeCount)));
}

Routine TurntableWindow::StartTurn() {
    Show(btnClose, false);
    SetDialAngle(0.0f);
    // Cleared before the loop, so only a tap made during this spin can stop it.
    userStop = false;
    state = TurntableState::Turning;
    result = 0.0f;
    isPause = false;
    Show(goLuckyTxt, false);
    Show(goStopTxt, true);
    Show(txtFree, false);

    while (true) {
        co_await NextFrame{};
        // Checked after the wait and before the move, so braking starts from the angle last drawn.
        if (userStop) break;
        // Whole turns change nothing about where the wheel stops; dropping them keeps the angle precise.
        result = std::fmod(result + Time::DeltaTime() * rotateSpeed, 360.0f);
        SetDialAngle(result);
    }

    // The result is below 360 here, and the target lies at least 540 and less than 585 degrees
    // ahead.
    const float target = StopTarget(result);
    float speed = rotateSpeed;
    while (result < target) {
        co_await NextFrame{};
        const float dt = Time::DeltaTime();
        result += dt * speed;
        // The speed falls by the degrees just moved, so it follows distance and hardly depends on
        // frame rate: after 552.5 degrees, 700 is down to about 147.5. Without the floor the wheel
        // could not travel more than about 700 degrees in all, and a larger stopTurnStep could
        // keep this loop from ending.
        if (speed > MIN_BRAKE_SPEED) speed -= dt * speed;
        SetDialAngle(result);
    }

    // The last step usually runs past the target; setting it exactly puts the dial on the same
    // angle that TurnResult pays for.
    result = target;
    SetDialAngle(target);
    // Settled before TurnResult, whose SetActive call picks the button's look from isPause.
    isPause = true;
    state = TurntableState::Idle;
    userStop = false;
    Show(goLuckyTxt, true);
    Show(btnClose, true);
    TurnResult(target);
}

void TurntableWindow::TurnResult(float target) {
    // Counted and saved before the prize is paid. SetActive has to follow it, or the button would
    // keep its free look after the first spin.
    SetOpenTimes(openTimes + 1);
    SetActive();
    const int index = SegmentAt(target, static_cast<int>(items.size()));
    if (index < 0 || index >= static_cast<int>(items.size())) {
        Log::Error("turntable has no prize at segment {}", index);
        return;
    }
    const TurntableItem& prize = items[static_cast<std::size_t>(index)];
    // Paid as the prize sets off for the top bar: the spin is already counted, and a game closed
    // during the flight must not lose its prize.
    Node* segment = dial && static_cast<std::size_t>(index) < dial->Children().size()
                        ? dial->Children()[static_cast<std::size_t>(index)].get()
                        : nullptr;
    const Vec3 from = EffectWindow::PositionOf(segment);
    const double amount = prize.RewardCount();
    switch (prize.Type()) {
        case TurnbableRewardType::Coin:
            CurrencyMgr::Instance().AddGold(amount);
            EffectWindow::ShowCoin(from);
            break;
        case TurnbableRewardType::Diamond:
            CurrencyMgr::Instance().AddDiamond(amount);
            EffectWindow::ShowDiamond(from);
            break;
        default: Log::Error("not exit the turntable reward type :{}", static_cast<int>(prize.Type())); break;
    }
}

}  // namespace sp
