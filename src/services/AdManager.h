#pragma once

#include "core/Singleton.h"
#include "platform/services/AdService.h"
#include "platform/ui/UiEvent.h"
#include "core/AdType.h"

#include <functional>
#include <memory>
#include <string>

namespace sp {

// The game's one link to the advertising service: keeps an interstitial, a rewarded video and a
// banner loaded, spaces interstitials at least a minute apart, shows a rewarded video on request
// and rewards only the latest asker once the viewer earned it.
class AdManager : public Singleton<AdManager> {
public:
    static constexpr const char* REMOVE_AD_KEY = "REMOVE_NO_KEY";
    // Seconds between checks that every kind of advertisement is loaded.
    static constexpr float RELOAD_SECONDS = 30.0f;
    // Seconds that must pass before the next interstitial may show.
    static constexpr float INTER_SPACING_SECONDS = 60.0f;

    using DoneCallBack = std::function<void(const std::string&)>;
    using CancelCallBack = std::function<void()>;

    void Init();
    // Once per frame: hands over the service's events, then runs the reload and spacing timers.
    void Update();

    void RequestAndLoadInterstitialAd();
    void RequestAndLoadRewardedAd();
    void RequestBanner();

    bool IsInterADReady() const;
    // The argument is kept for the callers' sake; it changes nothing.
    bool IsReadyReward(bool isTip = false) const;

    void ShowInterAD();
    void ResetInterTime();
    // `doneCallBack` runs with an empty text once the viewer earned the reward; `cancelCallBack`
    // is never called. Without a loaded video nothing happens at all.
    void ShowReward(AdType type, DoneCallBack doneCallBack, CancelCallBack cancelCallBack = {});
    void RewardDone();
    void LogAd();

    bool IsRemoveAD() const { return m_isRemoveAD; }
    void SetIsRemoveAD(bool value);
    bool IsShowBanner() const { return isShowBanner; }
    AdType LastAdType() const { return adType; }

    // What the run showed, for the report.
    int InterstitialsShown() const { return interstitialsShown; }
    int RewardedShown() const { return rewardedShown; }
    int RewardedCompleted() const { return rewardedCompleted; }

    // Multicast event lists the game may listen to.
    UiEvent<> OnAdLoadedEvent;
    UiEvent<> OnAdFailedToLoadEvent;
    UiEvent<> OnAdOpeningEvent;
    UiEvent<> OnAdClosedEvent;
    UiEvent<> OnRewardAdLoadedEvent;
    UiEvent<> OnRewardAdFailedToLoadEvent;
    UiEvent<> OnRewardAdOpeningEvent;
    UiEvent<> OnRewardAdFailedToShowEvent;
    UiEvent<> OnUserEarnedRewardEvent;
    UiEvent<> OnRewardAdClosedEvent;
    UiEvent<> OnAdLeavingApplicationEvent;

private:
    void OnInitialized();
    void OnInterstitialEvent(const AdEvent& event);
    void OnRewardedEvent(const AdEvent& event);
    void OnBannerEvent(const AdEvent& event);

    AdType adType = AdType::None;
    float curInterTime = 0.0f;
    bool isReadyInterTime = false;
    float loadTimer = 0.0f;
    bool m_isRemoveAD = false;
    bool isShowBanner = false;
    std::unique_ptr<AdObject> interstitialAd;
    std::unique_ptr<AdObject> rewardedAd;
    std::unique_ptr<AdObject> bannerView;
    int interstitialsShown = 0;
    int rewardedShown = 0;
    int rewardedCompleted = 0;
    std::shared_ptr<AdManager*> self = std::make_shared<AdManager*>(this);
};

}  // namespace sp
