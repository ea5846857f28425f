/*
 * Slides boost offers in and out on timers and turns clicks on them into rewarded videos or tip
 * windows. Update runs three independent timers, for the ring, the long offer and the short ones,
 * each gated by a start flag that is set from the first world's seats level or by a click on the
 * money offer. Showing and hiding go through routines that wait, record the state in a flag and
 * then start a tween. InitCtrl must come first, because it records the resting places that the
 * later moves are computed from; InitMsg then connects messages, buttons and the ring's path.
 */
#include "ui/RewardItem.h"


#include "core/GameAnalytics.h"
#include "core/ObjectPool.h"
#include "core/Send.h"
#include "core/SettingsMgr.h"
#include "core/ToolMgr.h"
#include "core/Util.h"
#include "economy/DataMgr.h"
#include "economy/GuideId.h"
#include "economy/GuideMgr.h"
#include "economy/OfflineMgr.h"
#include "economy/RewardMgr.h"
#include "platform/device/Random.h"
#include "platform/loop/Time.h"
#include "platform/motion/Tween.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/AdManager.h"
#include "tables/RefLanguage.h"
#include "ui/BonusTipWindow.h"
#include "ui/CollectWindow.h"
#include "ui/WindowMgr.h"

#include <fmt/format.h>

#include <algorithm>

namespace sp {

namespace {

constexpr const char* RING_PATH = "Ring";
// Serves both as the lookup key for the translation and as the format pattern, with {0} standing
// for the minutes.
constexpr const char* LONG_LABEL = "for {0} min";
constexpr int LONG_FIRST_MINUTES = 5;
constexpr int LONG_FURTHER_MINUTES = 15;
// The long money boost is offered for at most this many watches in one run of it.
constexpr int LONG_MAX_WATCHES = 2;
// Random periods, upper bounds exclusive.
constexpr int SHORT_PERIOD_MIN = 30, SHORT_PERIOD_END = 35;
// The ring's first wait is the header's 45 s; later waits are whole seconds from 45 to 54.
constexpr int RING_PERIOD_MIN = 45, RING_PERIOD_END = 55;
constexpr float RING_SPEED_MIN = 1.0f, RING_SPEED_MAX = 2.0f;
// Way points where the ring hovers, and those where it has left the screen.
constexpr int RING_PAUSES[] = {2, 8, 12, 15};
constexpr int RING_GONE[] = {16, 17};
// Path units per canvas unit: the ring's path is drawn in hundreds of canvas units.
constexpr float RING_PATH_SCALE = 100.0f;
// One more than the number of short offers: the turn with index 3 shows nothing, which leaves a
// gap before speed comes round again.
constexpr int ROTATION_TURNS = 4;

// Missing seats data counts as level 0, which is below both start levels, so nothing gets switched
// on by it.
int FirstWorldSeatsLevel() {
    const BaseData* seats = DataMgr::Instance().GetDatasFromScene(0).customersData;
    return seats ? seats->Level() : 0;
}

bool MoneyGuideDone() { return GuideMgr::Instance().IsComplete(GuideId::MoneyBonus); }

bool AdReady() { return AdManager::Instance().IsReadyReward(); }

int ResidentTimes() { return RewardMgr::Instance().GetRewardTimes(RewardType::Resident); }

void Vibrate() { SettingsMgr::Instance().PlayVibrate(HapticType::MediumImpact); }

Vec3 ToVec3(const Vec2& v) { return {v.x, v.y, 0}; }

// A 0.5 s (or other) move of a control's anchored position.
void MoveTo(RectTransform* rt, const Vec2& to, float seconds) {
    if (!rt) return;
    // The start is read from the control itself, so a move that begins halfway through a slide
    // continues from there. The lambdas keep a raw pointer, hence the link to the control's node.
    Tween::To([rt] { return ToVec3(rt->AnchoredPosition()); },
              [rt](const Vec3& v) { rt->SetAnchoredPosition({v.x, v.y}); }, ToVec3(to), seconds)
        ->SetLink(rt->GetNode());
}

template <typename T>
T* ControlAt(const Node* root, const std::string& path) {
    return Util::GetChildControl<T>(root, path);
}

}  // namespace

const MessageTable<RewardItem> RewardItem::messages{
    {SendType::CheckOffline, &RewardItem::OnCheckOffline},
    {SendType::DataInfoChange, &RewardItem::OnDataInfoChange},
    {SendType::GradeChange, &RewardItem::OnGradeChange},
    {SendType::RewardUp, &RewardItem::OnRewardUp},
    {SendType::RewardOver, &RewardItem::OnRewardOver},
    {SendType::RewardTimeChange, &RewardItem::OnRewardTimeChange},
    {SendType::VideoComplete, &RewardItem::OnVideoComplete},
};

// Looks up the controls by path, records where they rest in the layout and moves the short offers
// out of view. Meant to run once: a second call would take the shifted places as the resting ones
// and shift the offers again.
void RewardItem::InitCtrl() {
    const Node* root = GetNode();
    rtContainer = ControlAt<RectTransform>(root, "Contain");
    auto find = [root](ShortOffer& offer, const std::string& path) {
        offer.button = ControlAt<Button>(root, path);
        offer.rt = ControlAt<RectTransform>(root, path);
        offer.filled = ControlAt<Image>(root, path + "/Filled");
    };
    find(money, "Contain/BtnMoney");
    find(speed, "Contain/BtnSpeed");
    find(exp, "Contain/BtnExp");
    rtMoneyLongBanner = root->Find("Contain/MoneyTime");
    txtMoneyTime = ControlAt<Text>(root, "Contain/MoneyTime/txtTime");
    btnMoneyDoubleLong = ControlAt<Button>(root, "BtnMoneyLong");
    rtMoneyLong = ControlAt<RectTransform>(root, "BtnMoneyLong");
    imgAdPermanentRevenue = ControlAt<Image>(root, "BtnMoneyLong");
    txtDoubleMoneyDuration = ControlAt<Text>(root, "BtnMoneyLong/txtTime");
    txtFreePermanentRevenue = root->Find("BtnMoneyLong/txtFree");
    goGuidedPermanentRevenue = root->Find("BtnMoneyLong/ClickTip");
    btnRing = ControlAt<Button>(root, "BtnRing");
    rtRing = ControlAt<RectTransform>(root, "BtnRing");
    move = ControlAt<PathFollower>(root, "BtnRing");
    txtReward = ControlAt<Text>(root, "BtnRing/TxtReward");

    // Resting places have to be read before the loop below moves the controls. The money offer's
    // place becomes the shared slot for all three short offers.
    if (money.rt) doublePos = money.rt->AnchoredPosition();
    if (rtMoneyLong) doubleMoneyPosLong = rtMoneyLong->AnchoredPosition();
    for (ShortOffer* offer : {&money, &speed, &exp})
        if (offer->rt) offer->rt->SetAnchoredPosition(offer->rt->AnchoredPosition() - offset);
    if (rtContainer) containerPos = rtContainer->AnchoredPosition();
    if (rtMoneyLongBanner) rtMoneyLongBanner->SetActive(false);
    if (goGuidedPermanentRevenue) goGuidedPermanentRevenue->SetActive(false);
    // A level that already qualifies starts the timers at once, without waiting for a message.
    ApplyStartRule();
}

// Connects messages and clicks, then prepares the ring. Without a path follower the bar still
// works, only the ring never flies.
void RewardItem::InitMsg() {
    messages.RegisterAll(this);
    listeners.Add(money.button, this, &RewardItem::OnBtnMoneyDoubleClick);
    listeners.Add(speed.button, this, &RewardItem::OnBtnSpeedDoubleClick);
    listeners.Add(exp.button, this, &RewardItem::OnBtnExpDoubleClick);
    listeners.Add(btnMoneyDoubleLong, this, &RewardItem::OnBtnMoneyDoubleLongClick);
    listeners.Add(btnRing, this, &RewardItem::OnBtnRingClick);
    if (!move) return;
    // The bar steps the follower itself, so the button and its canvas place change in one frame.
    move->SetEnabled(false);
    move->SetMoveToPath(false);
    // Old events go before the arrival listener is added below; clearing them afterwards would
    // drop that listener too.
    move->ClearEvents();
    move->SetPath(RING_PATH);
    move->Stop();
    // The id is kept because ClearMsg can only take this listener off the follower by its id.
    wayPointListeners.push_back(move->OnArrive([this](int wayPoint) { ArriveWaypoint(wayPoint); }));
    ResetRing();
}

// Undoes InitMsg. The arrival listener captures this bar, so it has to be removed as well as the
// messages and clicks.
void RewardItem::ClearMsg() {
    messages.UnregisterAll(this);
    listeners.RemoveAll();
    if (move)
        for (PathFollower::ListenerId id : wayPointListeners) move->RemoveListener(id);
    wayPointListeners.clear();
}

void RewardItem::OnOpen() {
    RewardMgr& rewards = RewardMgr::Instance();
    // Both controls are placed directly, without a slide. The container rests at its recorded
    // place while the long boost runs and 250 units to the left of it otherwise.
    if (rtContainer)
        rtContainer->SetAnchoredPosition(rewards.IsRewardUp(RewardType::Resident) ? containerPos
                                                                                   : containerPos - moneyLongOffset);
    if (rtMoneyLong)
        rtMoneyLong->SetAnchoredPosition(AdReady() && ResidentTimes() < LONG_MAX_WATCHES
                                             ? doubleMoneyPosLong
                                             : doubleMoneyPosLong - moneyLongOffset);
    // On this component rather than the shared host, so the routine never outlives the bar.
    if (!permanentStart) StartRoutine(ShowDoubleMoneyLong(false, 0));
}

// Only ever switches flags on, so calling it again is harmless. Level 7 changes nothing, level 9
// starts the short offers and the ring, and level 12 starts the long offer as well.
void RewardItem::ApplyStartRule() {
    const int level = FirstWorldSeatsLevel();
    if (level < BONUS_FROM_LEVEL) return;
    bonusStart = true;
    flyBonusStart = true;
    if (level >= PERMANENT_FROM_LEVEL) permanentStart = true;
}

// The follower was disabled in InitMsg, so this call is what moves it. It advances before the
// button is placed, which keeps the button on the follower's position of the same frame.
void RewardItem::Update() {
    const float dt = Time::DeltaTime();
    if (move) move->Advance(dt);
    PlaceRingOnCanvas();

    if (flyBonusStart) {
        ringTimer += dt;
        if (ringTimer > static_cast<float>(ringFrequency)) {
            ringTimer = 0;
            // With no video loaded the ring misses this turn and waits a whole new period, as the
            // timer has already been reset.
            if (AdReady()) ShowRing();
            ringFrequency = Random::Range(RING_PERIOD_MIN, RING_PERIOD_END);
        }
    }
    if (permanentStart) {
        longTimer += dt;
        if (longTimer > static_cast<float>(longAdFrequency)) {
            // The long offer is checked again every 5 s, so it returns soon after a video has
            // loaded, as long as fewer than two watches are counted.
            longAdFrequency = 5;
            longTimer = 0;
            if (!isShowDoubleMoneyLong && AdReady() && ResidentTimes() < LONG_MAX_WATCHES)
                StartRoutine(ShowDoubleMoneyLong(true, 0));
        }
    }
    if (bonusStart) {
        shortTimer += dt;
        if (shortTimer > static_cast<float>(shortAdFrequency)) {
            shortTimer = 0;
            shortAdFrequency = Random::Range(SHORT_PERIOD_MIN, SHORT_PERIOD_END);
            // Leaves adIndex alone, so the same offer gets the next turn. It also leaves Update,
            // so any code added below this block would be skipped on such frames.
            if (!AdReady()) return;
            // Hiding is scheduled together with showing, 15 s later. The shortest period is 30 s,
            // so one offer has left the slot before the next one of the rotation enters it.
            const auto show = [this](Short kind) {
                StartRoutine(ShowShort(kind, true, 0));
                StartRoutine(ShowShort(kind, false, static_cast<float>(AD_SHOW_TIME)));
            };
            switch (adIndex) {
                case 0: show(Short::Speed); break;
                case 1: show(Short::Exp); break;
                case 2: show(Short::Money); break;
                default: break;
            }
            adIndex = (adIndex + 1) % ROTATION_TURNS;
        }
    }
}

// Messages --------------------------------------------------------------------------------------

void RewardItem::OnCheckOffline(const Payload&) { ApplyStartRule(); }

// Reacts to a seats change but reads the level from the first world. The levels are compared for
// equality, so each branch acts on reaching its level; levels already beyond them are covered by
// ApplyStartRule.
void RewardItem::OnDataInfoChange(const Payload& payload) {
    const auto* item = payload.Get<BaseData*>(0);
    if (!item || item->GetDataType() != DataType::Seats) return;
    const int level = FirstWorldSeatsLevel();
    if (level == PERMANENT_FROM_LEVEL) {
        permanentStart = true;
    } else if (level == BONUS_FROM_LEVEL && !MoneyGuideDone()) {
        // Shows the guided money offer and schedules its removal 1000 s later. The rotation is not
        // started here: bonusStart follows when the player clicks the offer or when ApplyStartRule
        // next runs.
        StartRoutine(ShowDoubleMoney(true, 0));
        StartRoutine(ShowDoubleMoney(false, GUIDED_SHOW_TIME));
        flyBonusStart = true;
    }
}

void RewardItem::OnGradeChange(const Payload&) {
    if (txtReward) txtReward->SetText(ToolMgr::GetCoinString("+", OfflineMgr::Instance().GetEarn()));
}

void RewardItem::OnRewardUp(const Payload& payload) {
    if (payload.Get<RewardType>(0) == RewardType::Resident && rtMoneyLongBanner) rtMoneyLongBanner->SetActive(true);
}

void RewardItem::OnRewardOver(const Payload& payload) {
    if (payload.Get<RewardType>(0) != RewardType::Resident) return;
    if (rtMoneyLongBanner) rtMoneyLongBanner->SetActive(false);
    SetLongLabel();
}

void RewardItem::OnRewardTimeChange(const Payload& payload) {
    if (payload.Get<RewardType>(0) != RewardType::Resident) return;
    const float seconds = payload.Get<float>(1);
    // Remaining time alone is enough to bring the banner back, for example after InitCtrl has
    // hidden it during a running boost.
    if (seconds > 0 && rtMoneyLongBanner && !rtMoneyLongBanner->ActiveSelf()) rtMoneyLongBanner->SetActive(true);
    // Clamped so that a countdown that ends slightly below zero is formatted as zero.
    if (txtMoneyTime) txtMoneyTime->SetText(ToolMgr::FormatTimeTwo(std::max(seconds, 0.0f)));
}

void RewardItem::OnVideoComplete(const Payload&) {
    if (isShowDoubleMoneyLong) StartRoutine(ShowDoubleMoneyLong(false, 0));
    // The money offer stays while its guide is unfinished, since the guide needs the player's
    // click on it.
    if (isShowDoubleMoney && MoneyGuideDone()) Hide(Short::Money);
    if (isShowDoubleExp) Hide(Short::Exp);
    if (isShowRing) ResetRing();
}

// Buttons ---------------------------------------------------------------------------------------

void RewardItem::Hide(Short kind) { StartRoutine(ShowShort(kind, false, 0)); }

void RewardItem::OnBtnMoneyDoubleClick() {
    // From this click on the rotation runs, even if the seats level has not set the flag yet.
    bonusStart = true;
    Hide(Short::Money);
    // During the guide the tip opens whether or not a video is loaded; afterwards the click needs
    // a loaded one and otherwise only vibrates.
    if (!MoneyGuideDone()) {
        if (GuideInfo* guide = GuideMgr::Instance().GetGuideInfo(GuideId::MoneyBonus)) guide->CompleteGuide(true);
        OpenBonusTip(BonusType::Money);
        return;
    }
    if (AdReady()) {
        OpenBonusTip(BonusType::Money);
    } else {
        Vibrate();
    }
}

void RewardItem::OnBtnSpeedDoubleClick() {
    Hide(Short::Speed);
    if (AdReady()) {
        OpenBonusTip(BonusType::Speed);
    } else {
        Vibrate();
    }
}

void RewardItem::OnBtnExpDoubleClick() {
    Hide(Short::Exp);
    if (AdReady()) {
        OpenBonusTip(BonusType::Exp);
    } else {
        Vibrate();
    }
}

// The offer leaves even when no video is ready. With permanentStart set, the 5 s check in Update
// can bring it back.
void RewardItem::OnBtnMoneyDoubleLongClick() {
    StartRoutine(ShowDoubleMoneyLong(false, 0));
    if (!AdReady()) {
        Vibrate();
        return;
    }
    // Uses the same test as SetLongLabel, so the ad type matches the minutes on the button: no
    // watches yet gives 5, one or more gives 15.
    const AdType type = ResidentTimes() <= 0 ? AdType::Boost_5 : AdType::Boost_15;
    GameAnalytics::Instance().LogAdClick(type);
    AdManager::Instance().ShowReward(type, [this](const std::string&) { SuccessAdLong(); }, [] {});
}

void RewardItem::OnBtnRingClick() {
    // The ring goes back to its start before the video check, so one flight can be clicked only
    // once.
    ResetRing();
    if (!AdReady()) {
        Vibrate();
        return;
    }
    AdManager::Instance().ShowReward(AdType::Flying, [this](const std::string&) { SuccessAdRing(); }, [] {});
}

void RewardItem::SuccessAdLong() {
    Send::SendMsg(SendType::RewardUp, {RewardType::Resident});
    SetLongLabel();
    const std::string shown = ResidentTimes() < 2 ? "rewarded_shown_bonus_boost_5" : "rewarded_shown_bonus_boost_15";
    GameAnalytics::Instance().Log_Allad_Count(shown);
    GameAnalytics::Instance().Log_Ad(shown);
}

// The gift is computed when the video reports success, so it follows the earnings at that moment,
// not those at the start of the flight.
void RewardItem::SuccessAdRing() { OpenCollect(CollectType::RewardCoin, OfflineMgr::Instance().GetEarn()); }

void RewardItem::OpenBonusTip(BonusType type) {
    if (BonusTipWindow* window = BonusTipWindow::Instance()) window->SetData(type);
}

void RewardItem::OpenCollect(CollectType type, double gold) {
    if (CollectWindow* window = CollectWindow::Instance()) window->SetData(type, gold);
}

// Routines --------------------------------------------------------------------------------------

bool& RewardItem::ShownFlag(Short kind) {
    // Returns a reference so that ShowShort can write the flag through it. Money is handled after
    // the switch, which gives every path a return value.
    switch (kind) {
        case Short::Speed: return isShowDoubleSpeed;
        case Short::Exp: return isShowDoubleExp;
        case Short::Money: break;
    }
    return isShowDoubleMoney;
}

RewardItem::ShortOffer& RewardItem::OfferOf(Short kind) {
    switch (kind) {
        case Short::Speed: return speed;
        case Short::Exp: return exp;
        case Short::Money: break;
    }
    return money;
}

Routine RewardItem::ShowDoubleMoney(bool isShow, float delay) { return ShowShort(Short::Money, isShow, delay); }
Routine RewardItem::ShowDoubleSpeed(bool isShow, float delay) { return ShowShort(Short::Speed, isShow, delay); }
Routine RewardItem::ShowDoubleExp(bool isShow, float delay) { return ShowShort(Short::Exp, isShow, delay); }

// Common routine behind the three short offers. Nothing changes until the delay has passed; then
// the message goes out and the flag changes as the slide begins, not when it ends. Both happen
// even if the offer's control is missing.
Routine RewardItem::ShowShort(Short kind, bool isShow, float delay) {
    co_await Seconds{delay};
    Send::SendMsg(SendType::ShowAdBtn, {isShow});
    ShownFlag(kind) = isShow;
    ShortOffer& offer = OfferOf(kind);
    if (!offer.rt) co_return;
    // The hidden place is 200 units left of the slot: with the slot at x = 120, the offer waits at
    // x = -80.
    const Vec2 target = isShow ? doublePos : doublePos - offset;
    auto tween = Tween::To([rt = offer.rt] { return ToVec3(rt->AnchoredPosition()); },
                           [rt = offer.rt](const Vec3& v) { rt->SetAnchoredPosition({v.x, v.y}); }, ToVec3(target),
                           MOVE_SECONDS);
    tween->SetLink(offer.rt->GetNode());
    if (!isShow) co_return;
    // Drains over the same 15 s after which Update hides the offer, so in the rotation an empty
    // fill coincides with its leaving.
    if (offer.filled) StartRoutine(ChangeFilled(offer.filled, static_cast<float>(AD_SHOW_TIME)));
    // Without the banner the container sits 64 units higher; the 0.01 s move makes this
    // practically a jump.
    MoveTo(rtContainer, IsBannerShown() ? containerPos : containerPos + bannerOffset, CONTAINER_SNAP_SECONDS);
    GameAnalytics::Instance().LogAdAppear(kind == Short::Money   ? AdType::Money
                                          : kind == Short::Speed ? AdType::Speed
                                                                 : AdType::Exp);
    if (kind == Short::Money && !MoneyGuideDone()) {
        Image* graphic = offer.rt->GetNode()->GetComponent<Image>();
        // The guide is requested only once the slide has ended, so that it points at the offer in
        // its final place. The image is passed along when the control has one.
        tween->OnComplete([graphic] {
            const int step = static_cast<int>(GuideId::MoneyBonus);
            if (graphic) {
                Send::SendMsg(SendType::RequestShowGuide, {true, step, graphic});
            } else {
                Send::SendMsg(SendType::RequestShowGuide, {true, step});
            }
        });
    }
}

// Needs a non-null image, which ShowShort checks. With zero or negative seconds the loop is
// skipped, so there is no division by zero and the fill goes straight to empty.
Routine RewardItem::ChangeFilled(Image* image, float seconds) {
    image->SetFillAmount(1);
    float timer = 0;
    while (timer < seconds) {
        co_await NextFrame{};
        timer += Time::DeltaTime();
        image->SetFillAmount(1 - timer / seconds);
    }
    // The last frame usually overshoots: at 15.03 of 15 s the computed fill is -0.002, so it is
    // set to exactly 0 here.
    image->SetFillAmount(0);
}

void RewardItem::SetLongLabel() {
    if (!txtDoubleMoneyDuration) return;
    const int minutes = ResidentTimes() <= 0 ? LONG_FIRST_MINUTES : LONG_FURTHER_MINUTES;
    // The pattern is translated text known only at run time, hence fmt::runtime; a malformed
    // translation would make fmt throw. The first offer reads "for 5 min" in the untranslated
    // text.
    txtDoubleMoneyDuration->SetText(fmt::format(fmt::runtime(RefLanguage::GetValue(LONG_LABEL)), minutes));
}

bool RewardItem::IsBannerShown() const { return rtMoneyLongBanner && rtMoneyLongBanner->ActiveSelf(); }

// Label and picture are set before the wait, so they are ready when the button slides in. The flag
// changes after it, and Update reads that flag to avoid showing the offer twice.
Routine RewardItem::ShowDoubleMoneyLong(bool isShow, float delay) {
    if (isShow) SetLongLabel();
    if (imgAdPermanentRevenue) imgAdPermanentRevenue->SetSprite(ObjectPool::GetSprite("UI", "adformoneyx2"));
    if (txtFreePermanentRevenue) txtFreePermanentRevenue->SetActive(false);
    co_await Seconds{delay};
    isShowDoubleMoneyLong = isShow;
    MoveTo(rtMoneyLong, isShow ? doubleMoneyPosLong : doubleMoneyPosLong - moneyLongOffset, MOVE_SECONDS);
    MoveTo(rtContainer, isShow && IsBannerShown() ? containerPos : containerPos + bannerOffset, MOVE_SECONDS);
}

// The ring --------------------------------------------------------------------------------------

void RewardItem::ShowRing() {
    // Without a path there is no flight and isShowRing stays false.
    if (!move || !move->GetPath()) return;
    move->SetStartPoint(0);
    // Only the first stretch is flown at this speed; each arrival handled by ArriveWaypoint sets a
    // new one between 1 and 2.
    move->SetSpeed(RING_START_SPEED);
    move->StartMove();
    isShowRing = true;
    if (txtReward) txtReward->SetText(ToolMgr::GetCoinString("+", OfflineMgr::Instance().GetEarn()));
}

void RewardItem::ArriveWaypoint(int wayPoint) {
    if (std::find(std::begin(RING_PAUSES), std::end(RING_PAUSES), wayPoint) != std::end(RING_PAUSES)) {
        move->Pause();
        // The follower is passed as a parameter because parameters are copied into the coroutine's
        // frame. A capture would live in the temporary lambda, which is gone before the pause
        // ends.
        StartRoutine([](PathFollower* follower) -> Routine {
            co_await Seconds{RING_PAUSE_SECONDS};
            follower->Resume();
        }(move));
    }
    move->ChangeSpeed(Random::Range(RING_SPEED_MIN, RING_SPEED_MAX));
    // The follower may still be moving here, but the ring counts as gone, so a finished video no
    // longer resets it.
    if (std::find(std::begin(RING_GONE), std::end(RING_GONE), wayPoint) != std::end(RING_GONE)) isShowRing = false;
}

// Stops the follower before moving its node back to the path's start, then places the button at
// once instead of waiting for the next Update. An empty path leaves the node where it is.
void RewardItem::ResetRing() {
    isShowRing = false;
    if (!move) return;
    move->Stop();
    if (const auto& path = move->GetPath(); path && path->Count() > 0) move->GetNode()->SetPosition(path->At(0).position);
    PlaceRingOnCanvas();
}

void RewardItem::PlaceRingOnCanvas() {
    if (!move || !rtRing) return;
    const Vec3 p = move->GetNode()->Position();
    // The reference canvas sits in the middle of a taller or wider screen's canvas.
    const Vec2 margin = (Canvas::Size() - Vec2{Canvas::REFERENCE_WIDTH, Canvas::REFERENCE_HEIGHT}) * 0.5f;
    // On a canvas 200 units taller than the reference and equally wide, the margin is (0, 100), so
    // a node at (3, 4) puts the button at (300, 500).
    const Vec2 target = margin + Vec2{p.x, p.y} * RING_PATH_SCALE;
    // The target is a canvas position while the control is set by its anchored one. Adding the
    // difference between target and current canvas position avoids any assumption about the
    // button's anchors.
    rtRing->SetAnchoredPosition(rtRing->AnchoredPosition() + (target - rtRing->CanvasPosition()));
}

}  // namespace sp
