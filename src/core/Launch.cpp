/*
 * Brings the game up and then forwards frame and application events. Awake prepares the node that
 * persists across scenes, and Start runs InitClient on CoDelegator, which loads the tables and
 * calls InitLogic. InitLogic sets the language, walks the start-up order and enters the main
 * state. Only then does the initialised flag let Update keep the last-seen time, while pause and
 * focus changes become messages sent through Send.
 */
#include "core/Launch.h"

#include "core/CoDelegator.h"
#include "core/GameStateMgr.h"
#include "core/ObjectPool.h"
#include "core/Send.h"
#include "core/SocialSdkMgr.h"
#include "core/SettingsMgr.h"
#include "core/SoundMgr.h"
#include "core/TimeMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/DataMgr.h"
#include "economy/DifficultyMgr.h"
#include "economy/FacilityMgr.h"
#include "economy/GradeMgr.h"
#include "economy/GuideMgr.h"
#include "economy/MapMgr.h"
#include "economy/OfflineMgr.h"
#include "economy/OrnamentsMgr.h"
#include "economy/RateMgr.h"
#include "economy/RewardMgr.h"
#include "economy/RoleMgr.h"
#include "economy/SignMgr.h"
#include "economy/TurntableMgr.h"
#include "park/BattleMgr.h"
#include "park/CustomerMgr.h"
#include "park/EffectMgr.h"
#include "park/LiftMgr.h"
#include "park/ParkMgr.h"
#include "platform/device/Device.h"
#include "platform/log/Log.h"
#include "services/AdManager.h"
#include "services/GpLog.h"
#include "services/LocalNotificationMgr.h"
#include "tables/RefDataMgr.h"
#include "tables/RefLanguage.h"
#include "ui/RatingWindow.h"

namespace sp {

// InitLogic runs the entries by their position in the vector and does not read the row number, so
// moving an entry changes the start-up order even if its number stays. The lambdas capture
// nothing, which lets them convert to the plain function pointer in StartupStep.
const std::vector<Launch::StartupStep>& Launch::StartupOrder() {
    // Later managers read state that earlier ones set up, so the order is fixed. Each manager is
    // created by its first Instance call here.
    static const std::vector<StartupStep> order = {
        {1, "DifficultyMgr", [] { DifficultyMgr::Instance().Init(); }},
        {2, "TimeMgr", [] { TimeMgr::Instance().Init(); }},
        {3, "BattleMgr", [] { BattleMgr::Instance().Init(); }},
        {4, "GradeMgr", [] { GradeMgr::Instance().Init(); }},
        {5, "CurrencyMgr", [] { CurrencyMgr::Instance().Init(); }},
        {6, "SignMgr", [] { SignMgr::Instance().Init(); }},
        {7, "TurntableMgr", [] { TurntableMgr::Instance().Init(); }},
        {8, "SoundMgr", [] { SoundMgr::Instance().Init(); }},
        {9, "SettingsMgr", [] { SettingsMgr::Instance().Init(); }},
        {10, "LocalNotificationMgr", [] { LocalNotificationMgr::Instance().Init(); }},
        {11, "SocialSdkMgr", [] { SocialSdkMgr::Instance().Init(); }},
        {12, "GpLog", [] { GpLog::Instance().Init(); }},
        {13, "ObjectPool", [] { ObjectPool::Instance().Init(); }},
        {14, "MapMgr", [] { MapMgr::Instance().Init(); }},
        {15, "DataMgr", [] { DataMgr::Instance().Init(); }},
        {16, "OfflineMgr", [] { OfflineMgr::Instance().Init(); }},
        {17, "RewardMgr", [] { RewardMgr::Instance().Init(); }},
        {18, "OrnamentsMgr", [] { OrnamentsMgr::Instance().Init(); }},
        {19, "FacilityMgr", [] { FacilityMgr::Instance().Init(); }},
        {20, "ParkMgr", [] { ParkMgr::Instance().Init(); }},
        {21, "LiftMgr", [] { LiftMgr::Instance().Init(); }},
        {22, "RoleMgr", [] { RoleMgr::Instance().Init(); }},
        {23, "CustomerMgr", [] { CustomerMgr::Instance().Init(); }},
        {24, "RateMgr", [] {
             RateMgr::Instance().Init();
             // Hands RateMgr a function to call, so the rating window is tied to it here.
             RateMgr::Instance().SetWindowOpener(&RatingWindow::OpenPrompt);
         }},
        {25, "EffectMgr", [] { EffectMgr::Instance().Init(); }},
        {26, "GuideMgr", [] {
             GuideMgr::Instance().InitData();
             GuideMgr::Instance().InitMsg();
         }},
    };
    return order;
}

void Launch::Awake() {
    // A duplicate leaves before it adds components or marks its node to survive scene loads.
    if (!CheckDuplicate()) return;
    Log::Info(" Launch Awake Begin......");
    // Added only when the node lacks them, so components already placed on it are kept and not
    // doubled. CoDelegator has to exist by the time Start runs the start-up routine on it.
    if (!GetNode()->GetComponent<CoDelegator>()) GetNode()->AddComponent<CoDelegator>();
    if (!GetNode()->GetComponent<SoundMgr>()) GetNode()->AddComponent<SoundMgr>();
    Scene::Get().DontDestroyOnLoad(GetNode());
}

void Launch::Start() { CoDelegator::Instance().Run(InitClient(), "InitClient"); }

void Launch::Update() {
    // Runs every frame, including those before start-up has finished.
    AdManager::Instance().Update();
    // Saved with this frame's commit.
    if (initialised) OfflineMgr::Instance().KeepLastSeen();
}

Routine Launch::InitClient() {
    RefDataMgr& refData = RefDataMgr::Instance();
    // Comes before LoadAll, and both come before InitLogic, whose managers read the tables.
    refData.InitBasic();
    // The tables are read at once, one after the other, and every manager below reads them.
    refData.LoadAll();
    InitLogic();
    // Nothing in the body awaits, so once the routine is resumed it runs through to the end
    // without giving up a frame. This statement is what makes the function a coroutine.
    co_return;
}

void Launch::InitLogic() {
    const SystemLanguage language = Device::GetSystemLanguage();
    // All three Chinese variants lead to simplified Chinese, and every other system language leads
    // to English. The choice is made before the managers start, so text they look up during Init
    // is already in that language.
    const bool chinese = language == SystemLanguage::Chinese || language == SystemLanguage::ChineseSimplified ||
                         language == SystemLanguage::ChineseTraditional;
    RefLanguage::SetCurLang(chinese ? RefLanguage::LANG_CHINESE_SIMPLIFIED : RefLanguage::LANG_ENGLISH);
    Device::SetRunInBackground(true);
    for (const StartupStep& step : StartupOrder()) step.init();
    // Follows the whole start-up order, because entering the main state opens windows and uses
    // OfflineMgr.
    GameStateMgr::Instance().SwitchState(GameState::Main);
    // Set last, so Update cannot call KeepLastSeen before OfflineMgr is initialised and the main
    // state entered.
    initialised = true;
}

void Launch::ResetLevel() {
    for (const Datas& datas : DataMgr::Instance().GetDatasList()) {
        datas.liftData->SetLevel(0);
        datas.ticketData->SetLevel(0);
        datas.customersData->SetLevel(0);
    }
}

void Launch::OnApplicationPause(bool paused) {
    // Resuming sends nothing from here; the offline check is requested when focus returns.
    if (paused) Send::SendMsg(SendType::SaveLastTime);
}

void Launch::OnApplicationFocus(bool focused) {
    Send::SendMsg(focused ? SendType::CheckOffline : SendType::SaveLastTime);
}

}  // namespace sp
