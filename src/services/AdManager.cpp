/*
 * Runs the advertising from start-up to reward. Init wires the manager's own listeners and starts
 * the service, whose answer triggers the first load of all three kinds. From then on Update
 * delivers the service's events each frame; the three private handlers turn them into public
 * events or, for the banner, act on them directly. ShowInterAD and ShowReward use what has been
 * loaded, while the spacing timer and the ready flag they share with the close listeners decide
 * when an interstitial may appear.
 */
#include "services/AdManager.h"

#include "core/GameAnalytics.h"
#include "core/LocalSave.h"
#include "core/Send.h"
#include "core/SocialSdkMgr.h"
#include "economy/GradeMgr.h"
#include "platform/config/Settings.h"
#include "platform/log/Log.h"
#include "platform/loop/Time.h"
#include "services/GpLog.h"

namespace sp {

namespace {
std::string UnitId(const char* key) { return Settings::Text(key); }
}  // namespace

void AdManager::Init() {
    m_isRemoveAD = LocalSave::GetBool(REMOVE_AD_KEY, false);
    // The spacing restarts when an advertisement closes, so time spent watching does not count. An
    // interstitial shown at 100 s and closed at 120 s allows the next from 180 s, not 160 s.
    OnAdClosedEvent.AddListener([this] { ResetInterTime(); });
    OnRewardAdClosedEvent.AddListener([this] {
        // A rewarded video is replaced as soon as it closes. An interstitial has to wait for the
        // check in Update, or for a ShowInterAD call that finds none loaded.
        ResetInterTime();
        RequestAndLoadRewardedAd();
    });
    OnAdLoadedEvent.AddListener([] { Log::Info("inter ad load"); });
    OnRewardAdLoadedEvent.AddListener([] { Log::Info("reward ad load"); });
    // The service may answer after this manager is gone (a restart), so it holds only a weak mark.
    AdService::Get().Initialize([alive = std::weak_ptr<AdManager*>(self)] {
        if (const auto manager = alive.lock()) (*manager)->OnInitialized();
    });
}

// The remove-ads flag is not consulted here. It holds back only the showing and timing of
// interstitials, so all three kinds are requested either way.
void AdManager::OnInitialized() {
    RequestAndLoadInterstitialAd();
    RequestAndLoadRewardedAd();
    RequestBanner();
    Log::Info("skd init ok");
}

void AdManager::Update() {
    // Events come before the timers, so a close delivered in this frame resets the spacing to 0
    // before the frame's time is added, and a finished load is seen by the check below.
    AdService::Get().DeliverEvents();
    const float deltaTime = Time::DeltaTime();
    loadTimer += deltaTime;
    if (loadTimer > RELOAD_SECONDS) {
        loadTimer = 0.0f;
        if (!IsInterADReady()) RequestAndLoadInterstitialAd();
        if (!IsReadyReward()) RequestAndLoadRewardedAd();
        // The banner is judged by a flag that its first successful load sets and nothing clears,
        // so these repeated requests end with that load.
        if (!isShowBanner) RequestBanner();
    }
    // The ready flag starts out false, so the first interstitial of a run waits the full 60
    // seconds too. Once ready, the timer rests until a show, a close or an earned reward starts it
    // again.
    if (!m_isRemoveAD && !isReadyInterTime) {
        curInterTime += deltaTime;
        if (curInterTime >= INTER_SPACING_SECONDS) {
            isReadyInterTime = true;
            curInterTime = 0.0f;
        }
    }
}

void AdManager::RequestAndLoadInterstitialAd() {
    interstitialAd.reset();
    interstitialAd = AdService::Get().Create(AdFormat::Interstitial, UnitId("ads.interstitial_unit"));
    // The listener is attached before Load, so even an answer given during that call reaches the
    // handler.
    interstitialAd->SetListener([this](const AdEvent& event) { OnInterstitialEvent(event); });
    interstitialAd->Load();
}

void AdManager::RequestAndLoadRewardedAd() {
    rewardedAd = AdService::Get().Create(AdFormat::Rewarded, UnitId("ads.rewarded_unit"));
    rewardedAd->SetListener([this](const AdEvent& event) { OnRewardedEvent(event); });
    rewardedAd->Load();
}

void AdManager::RequestBanner() {
    bannerView = AdService::Get().Create(AdFormat::Banner, UnitId("ads.banner_unit"));
    bannerView->SetListener([this](const AdEvent& event) { OnBannerEvent(event); });
    bannerView->Load();
}

void AdManager::OnInterstitialEvent(const AdEvent& event) {
    switch (event.kind) {
    case AdEventKind::Loaded: OnAdLoadedEvent.Invoke(); break;
    case AdEventKind::FailedToLoad:
        // A failed load is not requested again from here; the periodic check in Update picks it
        // up, which also keeps a lasting failure from causing a rapid series of requests.
        OnAdFailedToLoadEvent.Invoke();
        Log::Error("inter load fail: " + event.message);
        break;
    case AdEventKind::Opening: OnAdOpeningEvent.Invoke(); break;
    case AdEventKind::Closed: OnAdClosedEvent.Invoke(); break;
    case AdEventKind::LeavingApplication: OnAdLeavingApplicationEvent.Invoke(); break;
    case AdEventKind::FailedToShow:
    case AdEventKind::EarnedReward: break;
    }
}

void AdManager::OnRewardedEvent(const AdEvent& event) {
    switch (event.kind) {
    case AdEventKind::Loaded: OnRewardAdLoadedEvent.Invoke(); break;
    case AdEventKind::FailedToLoad:
        OnRewardAdFailedToLoadEvent.Invoke();
        Log::Error("reward load fail: " + event.message);
        break;
    case AdEventKind::Opening: OnRewardAdOpeningEvent.Invoke(); break;
    case AdEventKind::FailedToShow: OnRewardAdFailedToShowEvent.Invoke(); break;
    // The reward hangs on this event alone. Closing is reported separately, so a video closed
    // before the reward was earned pays nothing and only triggers the reload.
    case AdEventKind::EarnedReward: OnUserEarnedRewardEvent.Invoke(); break;
    case AdEventKind::Closed: OnRewardAdClosedEvent.Invoke(); break;
    case AdEventKind::LeavingApplication: break;
    }
}

void AdManager::OnBannerEvent(const AdEvent& event) {
    switch (event.kind) {
    case AdEventKind::Loaded:
        Log::Info("HandleAdLoaded event received");
        // The flag is set and the banner shown before the message goes out, so its receivers
        // already find IsShowBanner() true.
        isShowBanner = true;
        bannerView->Show();
        Send::SendMsg(SendType::LoadBanner);
        break;
    case AdEventKind::FailedToLoad:
        Log::Info("HandleFailedToReceiveAd event received with message: " + event.message);
        break;
    case AdEventKind::Opening: Log::Info("HandleAdOpened event received"); break;
    case AdEventKind::Closed: Log::Info("HandleAdClosed event received"); break;
    case AdEventKind::LeavingApplication: Log::Info("HandleAdLeavingApplication event received"); break;
    case AdEventKind::FailedToShow:
    case AdEventKind::EarnedReward: break;
    }
}

// The pointer is null until the first request, which counts as not ready.
bool AdManager::IsInterADReady() const { return interstitialAd && interstitialAd->IsLoaded(); }

bool AdManager::IsReadyReward(bool) const { return rewardedAd && rewardedAd->IsLoaded(); }

void AdManager::ShowInterAD() {
    if (m_isRemoveAD || !isReadyInterTime) return;
    if (!IsInterADReady()) {
        // The ready flag stays true on this path, so once the load has finished the next call can
        // show without another minute's wait.
        RequestAndLoadInterstitialAd();
        return;
    }
    interstitialAd->Show();
    ++interstitialsShown;
    Log::Info("Show Inter");
    isReadyInterTime = false;
    curInterTime = 0.0f;
    SocialSdkMgr::Instance().LogEvent("InterAd_StartShow");
}

void AdManager::ResetInterTime() {
    isReadyInterTime = false;
    curInterTime = 0.0f;
}

// The type is stored, the click logged and the callback replaced before the ready check, so these
// happen even when no video is loaded. Only the show itself and its count depend on one.
void AdManager::ShowReward(AdType type, DoneCallBack doneCallBack, CancelCallBack) {
    adType = type;
    Log::Info("ShowReward");
    GameAnalytics::Instance().LogAdClick(adType);
    // Listeners are replaced rather than added, so two requests never both pay out for one video.
    // This also removes any listener that other code put on this event.
    OnUserEarnedRewardEvent.RemoveAllListeners();
    OnUserEarnedRewardEvent.AddListener([this, done = std::move(doneCallBack)] {
        // The caller's callback runs before the bookkeeping, so the reward is already handed over
        // when VideoComplete is sent. An empty callback is allowed.
        if (done) done("");
        RewardDone();
    });
    if (!IsReadyReward()) return;
    rewardedAd->Show();
    ++rewardedShown;
}

void AdManager::RewardDone() {
    // An earned reward also restarts the interstitial spacing, without waiting for the video to
    // close.
    isReadyInterTime = false;
    curInterTime = 0.0f;
    ++rewardedCompleted;
    GameAnalytics::Instance().LogAdComplete(adType);
    LogAd();
    Send::SendMsg(SendType::VideoComplete);
}

void AdManager::LogAd() {
    GpLog& gpLog = GpLog::Instance();
    // The count rises for every type, even one without an event name below, and the setter may
    // send a milestone event before the type's own event.
    gpLog.SetRewardCount(gpLog.RewardCount() + 1);
    const char* eventName = nullptr;
    switch (adType) {
    case AdType::Money: eventName = "ad_bonus_money_rewarded_shown"; break;
    case AdType::Speed: eventName = "ad_bonus_speed_rewarded_shown"; break;
    case AdType::Exp: eventName = "rewarded_shown_bonus_xp"; break;
    case AdType::LevelUp: eventName = "ad_levelup_rewarded_shown"; break;
    case AdType::Offline: eventName = "ad_offline_rewarded_shown"; break;
    case AdType::Flying: eventName = "ad_bonus_flying_rewarded_shown"; break;
    case AdType::Boost_5: eventName = "ad_boost_5_rewarded_shown"; break;
    case AdType::Boost_15: eventName = "ad_boost_15_rewarded_shown"; break;
    case AdType::Role: eventName = "ad_boost_role"; break;
    case AdType::Sign: eventName = "ad_boost_sign"; break;
    case AdType::Turntable: eventName = "ad_boost_turntable"; break;
    case AdType::None: break;
    }
    // None, or a value outside the cases, is logged by name or, lacking one, by number. Neither of
    // the two events below is then sent.
    if (!eventName) {
        const std::string_view name = ToString(adType);
        Log::Error("The type of {} do not register event",
                   name.empty() ? std::to_string(static_cast<int>(adType)) : std::string(name));
        return;
    }
    SocialSdkMgr& social = SocialSdkMgr::Instance();
    social.LogEvent(eventName);
    social.LogEvent("ad_rewarded_shown", "Level", static_cast<std::int64_t>(GradeMgr::Instance().CurGrade()));
}

void AdManager::SetIsRemoveAD(bool value) {
    // The change counts from the next ShowInterAD call. While the flag is set the spacing timer
    // stands still, and it resumes from the same value if the flag is cleared.
    m_isRemoveAD = value;
    LocalSave::SetBool(REMOVE_AD_KEY, value);
}

}  // namespace sp
