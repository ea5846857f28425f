/*
 * Puts process-wide state back to its starting values in two layers. EndRun clears what belongs to
 * one run of the game; ResetProcess calls it first and then resets what outlives a run, such as
 * the save, clock, tables and services. The order matters in both, because objects being torn down
 * may still use what is cleared after them.
 */
#include "support/ProcessReset.h"

#include "core/LocalSave.h"
#include "core/SingletonRegistry.h"
#include "park/CustomerMgr.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Resources.h"
#include "platform/audio/AudioBackend.h"
#include "platform/config/Settings.h"
#include "platform/device/Clock.h"
#include "platform/device/Device.h"
#include "platform/device/LocalTimeZone.h"
#include "platform/device/Random.h"
#include "platform/device/Vibration.h"
#include "platform/input/Input.h"
#include "platform/loop/Time.h"
#include "platform/motion/PathRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/services/AdService.h"
#include "platform/services/AnalyticsServices.h"
#include "platform/services/NotificationService.h"
#include "platform/services/RatingService.h"
#include "tables/RefDataMgr.h"
#include "tables/RefLanguage.h"

namespace sp::test {

void EndRun() {
    // The scene goes first, so no pending routine or tween outlives the managers it refers to.
    Scene::Get().Reset();
    SingletonRegistry::ResetAll();
    Time::Reset();
    Input::Reset();
    PathRegistry::Get().Clear();
    Device::ResetOverrides();
    CustomerMgr::SetSlideSpeedAdd(1.0f);
}

void ResetProcess() {
    // The run ends while the save store and the services are still installed, so a component or
    // manager can still reach them as it is destroyed.
    EndRun();
    // The store is detached before the delete, so the delete empties the internal save and a
    // test's own store keeps its values.
    LocalSave::SetStore(nullptr);
    LocalSave::DeleteAll();
    Clock::UseSystem();
    LocalTimeZone::Set("");
    Random::Seed(Random::DEFAULT_SEED);
    Resources::SetRoot(SP_SOURCE_DIR "/resources");
    RefDataMgr::ClearTables();
    RefDataMgr::pendings = 0;
    ComponentRegistry::Global().Clear();
    AudioBackend::Set(nullptr);
    VibrationDevice::Set(nullptr);
    RatingService::Set(nullptr);
    AdService::Set(nullptr);
    AppEventLog::Set(nullptr);
    StatsService::Set(nullptr);
    NotificationService::Set(nullptr);
    Settings::Reset();
    // Skipped when the language is already English, which spares the message and the second
    // registry reset.
    if (RefLanguage::CurLang() != RefLanguage::LANG_ENGLISH) {
        RefLanguage::SetCurLang(RefLanguage::LANG_ENGLISH);
        // Changing the language posts a message, which makes a fresh bus; it goes as well.
        SingletonRegistry::ResetAll();
    }
}

}  // namespace sp::test
