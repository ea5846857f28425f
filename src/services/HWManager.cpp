#include "services/HWManager.h"

#include "core/GameAnalytics.h"
#include "core/SocialSdkMgr.h"
#include "platform/services/AnalyticsServices.h"
#include "services/AdManager.h"

namespace sp {

void HWManager::Awake() {
    if (!CheckDuplicate()) return;
    Scene::Get().DontDestroyOnLoad(GetNode());
}

void HWManager::Start() {
    GameAnalytics::Instance().Init();
    SocialSdkMgr::Instance().Init();
    AdManager::Instance().Init();
}

// The app-event log reports its readiness inside a frame, on the main thread.
void HWManager::Update() { AppEventLog::Get().DeliverEvents(); }

void HWManager::OnApplicationFocus(bool focused) { SocialSdkMgr::Instance().OnPause(focused); }

}  // namespace sp
