/*
 * Serves advertisements drawn from the game's own content: a card for the interstitial and
 * rewarded formats, and a banner. Objects do not tell their listeners anything directly; events
 * are queued with a due time, and DeliverEvents hands over those that are due. One card can be
 * open at a time, and game time stands still until it closes. The card's phase follows the clock,
 * brought up to date by both DeliverEvents and Press, while a press on its close area can end it.
 */
#include "platform/services/HouseAdService.h"

#include "platform/config/Settings.h"
#include "platform/log/Log.h"
#include "platform/loop/Time.h"

#include <algorithm>
#include <utility>

namespace sp {

namespace {

// Both bounds are allowed values. A NaN fails both comparisons and so ends in the fallback too.
double BoundedSetting(const char* key, double fallback, double lowest, double highest) {
    const double value = Settings::Number(key, fallback);
    if (value >= lowest && value <= highest) return value;
    Log::Warning("settings: {} should lie between {} and {}; {} is used", key, lowest, highest, fallback);
    return fallback;
}

}  // namespace

HouseAdTiming HouseAdTiming::FromSettings() {
    HouseAdTiming timing;
    timing.rewardSeconds = BoundedSetting("ads.house.reward_seconds", timing.rewardSeconds, 1, 60);
    timing.interstitialCloseSeconds =
        BoundedSetting("ads.house.interstitial_close_seconds", timing.interstitialCloseSeconds, 0, 30);
    timing.loadSeconds = BoundedSetting("ads.house.load_seconds", timing.loadSeconds, 0, 10);
    return timing;
}

// Rectangles are x, y, width and height on a WIDTH by HEIGHT canvas, with y growing downwards. The
// interstitial is a smaller panel and leaves the countdown and status areas at their defaults; the
// other layout fills the canvas.
HouseAdLayout HouseAdLayout::For(AdFormat format) {
    HouseAdLayout l;
    if (format == AdFormat::Interstitial) {
        l.panel = {90, 360, 900, 1200};
        l.adLabel = {130, 400, 150, 64};
        l.close = {850, 390, 100, 100};
        l.icon = {390, 520, 300, 300};
        l.title = {130, 850, 820, 130};
        l.body = {130, 1000, 820, 380};
        l.button = {340, 1400, 400, 120};
        return l;
    }
    l.panel = {0, 0, WIDTH, HEIGHT};
    l.adLabel = {40, 50, 150, 64};
    l.close = {930, 40, 110, 110};
    l.icon = {340, 260, 400, 400};
    l.title = {80, 700, 920, 150};
    l.body = {100, 880, 880, 340};
    l.countdown = {420, 1250, 240, 240};
    l.status = {80, 1520, 920, 90};
    l.button = {290, 1660, 500, 140};
    return l;
}

HouseAdRect HouseAdLayout::Banner(float bannerHeight) { return {0, HEIGHT - bannerHeight, WIDTH, bannerHeight}; }

// One advertisement. Its events find it through a weak handle, so one destroyed meanwhile never
// hears of them.
class HouseAdService::Object final : public AdObject {
public:
    // The handle owns a pointer to the object, not the object itself. Only this object keeps the
    // handle for long, so once it is destroyed the weak copies in the queue lock to nothing.
    Object(HouseAdService& service, AdFormat format, const std::string& unitId)
        : AdObject(format, unitId), service_(service), self_(std::make_shared<Object*>(this)) {}

    void Load() override {
        // `loading_` is not reset, so an object queues its Loaded event once however often Load is
        // called.
        if (loading_ || loaded_) return;
        loading_ = true;
        service_.Queue(self_, {AdEventKind::Loaded, {}}, service_.timing_.loadSeconds);
    }

    bool IsLoaded() const override { return loaded_ && !used_; }

    void Show() override {
        if (!IsLoaded()) return;
        if (Format() == AdFormat::Banner) {
            service_.ShowBanner(self_);
            return;
        }
        // The object is used up only when the card really opens; after a refusal it stays loaded
        // and can be shown later.
        if (service_.Open(self_, Format())) used_ = true;
        else service_.Queue(self_, {AdEventKind::FailedToShow, "another advertisement is on the screen"});
    }

    void Deliver(const AdEvent& event) {
        // The flag is set first because the listener may call Show at once. Nothing may touch the
        // members after Emit, since the listener may have destroyed this object.
        if (event.kind == AdEventKind::Loaded) loaded_ = true;
        Emit(event);
    }

private:
    HouseAdService& service_;
    std::shared_ptr<Object*> self_;
    bool loading_ = false;
    bool loaded_ = false;
    bool used_ = false;
};

HouseAdService::HouseAdService(ContentProvider content, HouseAdTiming timing, RealClock clock, float bannerHeight)
    : content_(std::move(content)), timing_(timing), clock_(std::move(clock)), bannerHeight_(bannerHeight) {}

HouseAdService::~HouseAdService() {
    // Without this, a service destroyed under an open card would leave the game's time scale at 0.
    if (card_) Time::SetTimeScale(card_->savedTimeScale);
}

// Unscaled time is needed because an open card sets the time scale to 0, and a scaled clock would
// hold its countdown still.
double HouseAdService::Now() const { return clock_ ? clock_() : Time::UnscaledTime(); }

void HouseAdService::Initialize(std::function<void()> onComplete) { onInitialized_ = std::move(onComplete); }

std::unique_ptr<AdObject> HouseAdService::Create(AdFormat format, const std::string& unitId) {
    return std::make_unique<Object>(*this, format, unitId);
}

void HouseAdService::Queue(const std::weak_ptr<Object*>& target, AdEvent event, double delay) {
    pending_.push_back({Now() + delay, target, std::move(event)});
}

bool HouseAdService::Open(const std::shared_ptr<Object*>& owner, AdFormat format) {
    // Besides covering the first card, a second one would save the time scale of 0 as the one to
    // restore.
    if (card_) return false;
    OpenCardState state;
    state.view.format = format;
    state.view.content = content_ ? content_(format) : HouseAdContent{};
    state.view.totalSeconds = format == AdFormat::Rewarded ? timing_.rewardSeconds : timing_.interstitialCloseSeconds;
    state.view.secondsLeft = state.view.totalSeconds;
    state.owner = owner;
    state.openedAt = Now();
    // The game stands still under the card, as it would under another application's screen.
    state.savedTimeScale = Time::TimeScale();
    Time::SetTimeScale(0);
    card_ = std::move(state);
    // Queued before UpdateCard, which can finish a card of zero seconds at once, so that Opening
    // stays ahead of any reward.
    Queue(owner, {AdEventKind::Opening, {}});
    UpdateCard();
    return true;
}

void HouseAdService::UpdateCard() {
    if (!card_) return;
    HouseAdCard& view = card_->view;
    const double now = Now();
    // In this phase the countdown is no longer looked at, so no reward can follow; the card just
    // stays up for `closedEarlySeconds`.
    if (view.phase == HouseCardPhase::ClosedEarly) {
        if (now - card_->closedEarlyAt >= timing_.closedEarlySeconds) CloseCard();
        return;
    }
    // With 15 seconds in total and the card opened at 100, a clock of 104 leaves 11; from 115 on
    // it stays at 0.
    view.secondsLeft = std::max(0.0, view.totalSeconds - (now - card_->openedAt));
    if (view.phase == HouseCardPhase::Counting && view.secondsLeft <= 0) {
        view.phase = HouseCardPhase::Done;
        // Leaving the Counting phase above makes this happen once per card.
        if (view.format == AdFormat::Rewarded) Queue(card_->owner, {AdEventKind::EarnedReward, {}});
    }
}

void HouseAdService::PressClose() {
    if (!card_ || !card_->view.CanClose()) return;
    HouseAdCard& view = card_->view;
    // Closing a rewarded card before its time is up costs the reward and first shows the
    // closed-early phase. An interstitial, or a card that has run out, closes straight away.
    if (view.format == AdFormat::Rewarded && view.phase == HouseCardPhase::Counting) {
        view.phase = HouseCardPhase::ClosedEarly;
        card_->closedEarlyAt = Now();
        return;
    }
    CloseCard();
}

void HouseAdService::CloseCard() {
    // The owner and the saved scale live in the card, so both are used before the reset. A reward
    // queued earlier stays ahead of Closed.
    Queue(card_->owner, {AdEventKind::Closed, {}});
    Time::SetTimeScale(card_->savedTimeScale);
    card_.reset();
}

void HouseAdService::ShowBanner(const std::shared_ptr<Object*>& owner) {
    // Showing the same banner again keeps its content and its rotation time; another object's
    // banner replaces it.
    if (banner_ && banner_->owner.lock() == owner) return;
    BannerState state;
    state.view.content = content_ ? content_(AdFormat::Banner) : HouseAdContent{};
    state.owner = owner;
    state.shownAt = Now();
    banner_ = std::move(state);
}

// A banner goes with its object (the game drops it for a new one).
const HouseAdBanner* HouseAdService::ShownBanner() const {
    return banner_ && !banner_->owner.expired() ? &banner_->view : nullptr;
}

bool HouseAdService::Press(Vec2 screen, Vec2 screenSize) {
    // Without a screen size the point cannot be placed, but an open card still takes the press.
    if (screenSize.x <= 0 || screenSize.y <= 0) return card_.has_value();
    // Screen y counts from the bottom and the layout's from the top: on a 540 by 960 screen, (270,
    // 240) lands at half of WIDTH and three quarters of HEIGHT.
    const Vec2 point{screen.x / screenSize.x * HouseAdLayout::WIDTH,
                     (1 - screen.y / screenSize.y) * HouseAdLayout::HEIGHT};
    if (card_) {
        // Brings the phase up to now, so a press just after the countdown ran out does not count
        // as closing early. The card may close itself here, and the press is still taken.
        UpdateCard();
        if (!card_) return true;
        const HouseAdLayout layout = HouseAdLayout::For(card_->view.format);
        // Once the card is done its button works as a second close area; before that, pressing it
        // does nothing.
        const bool onButton = card_->view.phase == HouseCardPhase::Done && layout.button.Contains(point);
        if (layout.close.Contains(point) || onButton) PressClose();
        return true;
    }
    if (ShownBanner() && HouseAdLayout::Banner(bannerHeight_).Contains(point)) {
        // A banner leads nowhere outside the game: a press shows the next one.
        if (content_) banner_->view.content = content_(AdFormat::Banner);
        banner_->shownAt = Now();
        return true;
    }
    return false;
}

void HouseAdService::DeliverEvents() {
    // The member is emptied before the call, so the callback runs once and may itself call
    // Initialize again.
    if (auto done = std::exchange(onInitialized_, nullptr)) done();
    UpdateCard();
    if (ShownBanner() && content_ && Now() - banner_->shownAt >= timing_.bannerRotateSeconds) {
        banner_->view.content = content_(AdFormat::Banner);
        banner_->shownAt = Now();
    }
    // Listeners may queue new events (a reload after a close); those wait for a later call.
    const double now = Now();
    // Due events leave `pending_` before any listener runs, because a listener that queues another
    // would change the vector during the loop. The stable partition keeps them in the order they
    // were queued, even where a delayed one fell due earlier.
    std::vector<Pending> due;
    auto firstLater = std::stable_partition(pending_.begin(), pending_.end(),
                                            [now](const Pending& p) { return p.due <= now; });
    due.assign(std::make_move_iterator(pending_.begin()), std::make_move_iterator(firstLater));
    pending_.erase(pending_.begin(), firstLater);
    for (const Pending& p : due) {
        // An earlier listener in this loop may have destroyed the target, so each handle is locked
        // just before its delivery.
        if (const auto target = p.target.lock()) (*target)->Deliver(p.event);
    }
}

}  // namespace sp
