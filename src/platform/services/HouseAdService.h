#pragma once

#include "platform/math/Vec2.h"
#include "platform/services/AdService.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sp {

// What one house advertisement says, in the player's language. The application fills it (tips,
// features, the player's progress); this layer only shows it.
struct HouseAdContent {
    std::string icon;   // an emoji drawn large
    std::string title;  // one short line; the banner shows only this
    std::string body;   // a few sentences under the title
    // The card's own labels.
    std::string adLabel;       // marks the card as an advertisement
    std::string watchHint;     // under a video's countdown
    std::string rewardEarned;  // once a video has run to its end
    std::string closedEarly;   // a video closed before its end
    std::string close;
};

// How long the cards take, in real seconds.
struct HouseAdTiming {
    double rewardSeconds = 5;             // a video's countdown to its reward
    double interstitialCloseSeconds = 2;  // before an interstitial can be closed
    double loadSeconds = 0.5;             // from a load request to "loaded"
    double closedEarlySeconds = 1.5;      // the "no reward" notice of a video closed early
    double bannerRotateSeconds = 20;      // the banner shows the next content this often

    // The values of the settings file ("ads.house.*"), each kept within sensible bounds.
    static HouseAdTiming FromSettings();
};

enum class HouseCardPhase {
    Counting,     // a video runs to its reward (it may be closed early); an interstitial waits to be closable
    Done,         // a video's reward is earned; an interstitial can be closed
    ClosedEarly,  // a video was closed early: the card says so, then goes
};

// The full-screen card of a video or an interstitial while it is open.
struct HouseAdCard {
    AdFormat format = AdFormat::Rewarded;
    HouseAdContent content;
    HouseCardPhase phase = HouseCardPhase::Counting;
    double totalSeconds = 0;
    // Until the reward (a video) or until closing is possible (an interstitial).
    double secondsLeft = 0;

    bool CanClose() const {
        return format == AdFormat::Rewarded ? phase != HouseCardPhase::ClosedEarly : phase == HouseCardPhase::Done;
    }
};

struct HouseAdBanner {
    HouseAdContent content;
};

// Where the parts of the cards are, on the 1080 x 1920 portrait reference screen with y growing
// downwards. Drawing and pressing use the same rectangles.
struct HouseAdRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
};

struct HouseAdLayout {
    static constexpr float WIDTH = 1080;
    static constexpr float HEIGHT = 1920;

    HouseAdRect panel;      // the card itself
    HouseAdRect close;      // the close button (a circle in this square)
    HouseAdRect adLabel;    // the small "advertisement" tag
    HouseAdRect icon;
    HouseAdRect title;
    HouseAdRect body;
    HouseAdRect countdown;  // a video's countdown ring (a square)
    HouseAdRect status;     // the line under the countdown
    HouseAdRect button;     // a video's large close button once its reward is earned

    static HouseAdLayout For(AdFormat format);
    static HouseAdRect Banner(float bannerHeight);
};

// The desktop's advertising service: our own advertisements, drawn by the front end over the game.
// A video is a full-screen card counting down a few seconds of real time to its reward; it has
// a close button from the start, and closing it early earns nothing. An interstitial is a card
// that can be closed after a moment. A banner is a strip at the bottom of the screen.
// While a card is open the game stands still (time scale 0) and every press goes to the card.
// Events are queued and handed over in DeliverEvents, inside the game's frame.
class HouseAdService final : public AdService {
public:
    using ContentProvider = std::function<HouseAdContent(AdFormat)>;
    using RealClock = std::function<double()>;

    // `clock` gives real seconds (by default the frame loop's unscaled time, which stops while
    // the application is minimised). `bannerHeight` is in reference units.
    HouseAdService(ContentProvider content, HouseAdTiming timing = {}, RealClock clock = {},
                   float bannerHeight = 75);
    ~HouseAdService() override;
    HouseAdService(const HouseAdService&) = delete;
    HouseAdService& operator=(const HouseAdService&) = delete;

    void Initialize(std::function<void()> onComplete) override;
    std::unique_ptr<AdObject> Create(AdFormat format, const std::string& unitId) override;
    void DeliverEvents() override;

    // A press at this point of the game's screen (pixels from its lower-left corner, the screen
    // `screenSize` large). True when the advertisements took it: always while a card is open,
    // and on the banner strip.
    bool Press(Vec2 screen, Vec2 screenSize);

    // What is on the screen now, for drawing.
    const HouseAdCard* OpenCard() const { return card_ ? &card_->view : nullptr; }
    const HouseAdBanner* ShownBanner() const;
    float BannerHeight() const { return bannerHeight_; }
    const HouseAdTiming& Timing() const { return timing_; }

private:
    class Object;
    struct Pending {
        double due;
        std::weak_ptr<Object*> target;
        AdEvent event;
    };
    struct OpenCardState {
        HouseAdCard view;
        std::weak_ptr<Object*> owner;
        double openedAt = 0;
        double closedEarlyAt = 0;
        float savedTimeScale = 1;
    };
    struct BannerState {
        HouseAdBanner view;
        std::weak_ptr<Object*> owner;
        double shownAt = 0;
    };

    double Now() const;
    void Queue(const std::weak_ptr<Object*>& target, AdEvent event, double delay = 0);
    bool Open(const std::shared_ptr<Object*>& owner, AdFormat format);
    void ShowBanner(const std::shared_ptr<Object*>& owner);
    void UpdateCard();
    void PressClose();
    void CloseCard();

    ContentProvider content_;
    HouseAdTiming timing_;
    RealClock clock_;
    float bannerHeight_;
    std::function<void()> onInitialized_;
    std::vector<Pending> pending_;
    std::optional<OpenCardState> card_;
    std::optional<BannerState> banner_;
};

}  // namespace sp
