/*
 * Supplies the text of the game's own advertisements and connects them to the host. Install makes
 * the service current and lets it see presses before the game does; the service then calls back
 * into Next whenever it needs a card. Next keeps a separate position for each format and walks a
 * ring of nine entries, the player's progress followed by eight tips.
 */
#include "app/HouseAds.h"

#include "app/GameHost.h"
#include "core/ToolMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/GradeMgr.h"
#include "economy/MapMgr.h"
#include "platform/device/Device.h"
#include "tables/RefLanguage.h"
#include "ui/MainWindow.h"

#include <iterator>

namespace sp {

namespace {

// The icon is a plain pointer and must name a string literal; title and body own their text.
struct Tip {
    const char* icon;
    std::string title;
    std::string body;
};

// Texts are looked up on each call, not kept. The default branch serves index 7, the last tip, and
// would also answer for an index out of range.
Tip TipAt(int index) {
    switch (index) {
        case 0: return {"🎫", RefLanguage::GetValue("Raise the ticket price"),
                        RefLanguage::GetValue("Every visitor pays the ticket price at the splash. A higher price brings more gold from every ride.")};
        case 1: return {"🚡", RefLanguage::GetValue("Tap the lift to speed it up"),
                        RefLanguage::GetValue("A press on the chair lift hurries its chairs for a moment; a press on a queue or a slide hurries the visitors there.")};
        case 2: return {"🛟", RefLanguage::GetValue("More seats, more riders"),
                        RefLanguage::GetValue("The slide seats decide how many visitors ride down together in every batch.")};
        case 3: return {"🎈", RefLanguage::GetValue("Balloons bring visitors sooner"),
                        RefLanguage::GetValue("Ornaments speed your park up: trees the slides, flags the lift, stars the ticket sales and balloons the arrival of new visitors.")};
        case 4: return {"🌍", RefLanguage::GetValue("Seven worlds to open"),
                        RefLanguage::GetValue("Every 25 player levels a new world can be unlocked for gold. Every open world keeps earning while another is on screen.")};
        case 5: return {"🌙", RefLanguage::GetValue("Your park earns while you are away"),
                        RefLanguage::GetValue("Come back after a while to collect the gold your visitors paid while the game was closed.")};
        case 6: return {"🎁", RefLanguage::GetValue("Win characters from the prize box"),
                        RefLanguage::GetValue("Visitors who carry a character pay more gold, and every five copies raise its level.")};
        default: return {"📅", RefLanguage::GetValue("Come back every day"),
                        RefLanguage::GetValue("The sign-in calendar has a gift for each day, and the prize wheel waits for a spin.")};
    }
}

// Must match TipAt: seven cases plus the default. A larger count without a new case would show the
// last tip twice in a round.
constexpr int TIP_COUNT = 8;
// The player's progress comes first, then every tip.
constexpr int CONTENT_COUNT = TIP_COUNT + 1;

// Works before the managers exist: the card then reads level 1, no gold and 0 of 0 worlds.
void FillProgress(HouseAdContent& content) {
    const int level = GradeMgr::Exists() ? GradeMgr::Instance().CurGrade() : 1;
    const double gold = CurrencyMgr::Exists() ? CurrencyMgr::Instance().Gold() : 0.0;
    int worlds = 0, open = 0;
    if (MapMgr::Exists()) {
        worlds = MapMgr::Instance().GetMapCount();
        for (int id = 0; id < worlds; ++id) open += MapMgr::Instance().IsMapUnLocked(id) ? 1 : 0;
    }
    content.icon = "🏆";
    content.title = RefLanguage::GetValueParam("Level {0} with {1} gold", level, ToolMgr::GetCoinString(gold));
    content.body = RefLanguage::GetValueParam("{0} of {1} worlds open. Keep your visitors sliding!", open, worlds);
}

}  // namespace

HouseAds::HouseAds() : HouseAds(HouseAdTiming::FromSettings()) {}

// The callback holds `this`, so the object has to stay at one address. `next` is declared after
// `service` and is not yet set while the service is being constructed, so the callback must not
// run during that time.
HouseAds::HouseAds(HouseAdTiming timing, HouseAdService::RealClock clock)
    : service([this](AdFormat format) { return Next(format); }, timing, std::move(clock), MainWindow::BannerHeight) {}

HouseAds::~HouseAds() {
    // Clears the global service only if it is still this one, so that a service set later stays in
    // place.
    if (&AdService::Get() == &service) AdService::Set(nullptr);
}

void HouseAds::Install(GameHost& host) {
    AdService::Set(&service);
    host.SetFrontLayer([this](const Vec2& screen) {
        // The screen size is read at each press, so a resized window is taken into account.
        return service.Press(screen, {static_cast<float>(Device::ScreenWidth()), static_cast<float>(Device::ScreenHeight())});
    });
}

HouseAdContent HouseAds::Next(AdFormat format) {
    // A reference, so the step below advances the stored position. The format's value is the index
    // and must stay below 3.
    int& index = next[static_cast<std::size_t>(format)];
    const int pick = index % CONTENT_COUNT;
    // Wraps after the last entry: position 8 is followed by 0. A format that starts at 5 shows tip
    // 4 first and reaches the progress card on its fifth call.
    index = (index + 1) % CONTENT_COUNT;

    HouseAdContent content;
    content.adLabel = RefLanguage::GetValue("Ad");
    content.watchHint = RefLanguage::GetValue("Watch to the end to earn your reward");
    content.rewardEarned = RefLanguage::GetValue("Reward earned");
    content.closedEarly = RefLanguage::GetValue("Closed early: no reward");
    content.close = RefLanguage::GetValue("Close");
    if (pick == 0) {
        FillProgress(content);
        return content;
    }
    // Entry 0 is the progress card, so picks 1 to 8 map to tips 0 to 7.
    const Tip tip = TipAt(pick - 1);
    content.icon = tip.icon;
    content.title = tip.title;
    content.body = tip.body;
    return content;
}

}  // namespace sp
