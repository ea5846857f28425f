/*
 * Keeps its node alive across scene changes, so that pauses, resumes and the end of the process
 * still reach the statistics service.
 */
#include "services/StatsSdkMgr.h"

#include "platform/scene/Scene.h"
#include "platform/services/AnalyticsServices.h"

namespace sp {

void StatsSdkMgr::Awake() { Scene::Get().DontDestroyOnLoad(GetNode()); }

void StatsSdkMgr::OnApplicationPause(bool paused) {
    if (paused) StatsService::Get().ReportPause();
    else StatsService::Get().ReportResume();
}

void StatsSdkMgr::OnApplicationQuit() { StatsService::Get().ReportEnd(); }

}  // namespace sp
