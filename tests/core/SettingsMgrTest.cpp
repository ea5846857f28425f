/*
 * Tests the music and vibration switches: loaded and announced at start-up, changed by messages
 * and kept for the next run.
 */
#include "core/SettingsMgr.h"

#include "support/BusSpy.h"
#include "support/FreshRun.h"
#include "core/LocalSave.h"
#include "core/Send.h"
#include "platform/device/Device.h"
#include "platform/headless/HeadlessVibration.h"

#include <gtest/gtest.h>

namespace sp {
namespace {

using test::Local;

class SettingsMgrTest : public ::testing::Test {
protected:
    SettingsMgrTest() : run("UTC", Local(2026, 1, 1, 12)) { VibrationDevice::Set(&vibration); }
    // The device pointer refers to a member of this fixture, so it is cleared here, before the
    // members are destroyed.
    ~SettingsMgrTest() override { VibrationDevice::Set(nullptr); }
    test::FreshRun run;
    HeadlessVibration vibration;
};

TEST_F(SettingsMgrTest, StartUpPostsTheStoredSwitchesVibrationFirst) {
    // Stored before Init, which reads it. The test stores nothing for music, so the true seen
    // below is its default.
    LocalSave::SetBool(SettingsMgr::VIRATE_KEY, false);
    BusSpy spy({SendType::MusicStateChange, SendType::VibrationStateChange});
    SettingsMgr::Instance().Init();
    ASSERT_EQ(spy.Sequence(), (std::vector<SendType>{SendType::VibrationStateChange, SendType::MusicStateChange}));
    EXPECT_FALSE(spy.Messages()[0].payload.Get<bool>(0));
    EXPECT_TRUE(spy.Messages()[1].payload.Get<bool>(0));
    EXPECT_TRUE(SettingsMgr::Instance().OpenMusic());
    EXPECT_FALSE(SettingsMgr::Instance().OpenVibration());
    EXPECT_TRUE(Device::NeverSleep());
}

TEST_F(SettingsMgrTest, VibrationFollowsItsSwitchAndTheSwitchIsKept) {
    SettingsMgr& settings = SettingsMgr::Instance();
    settings.Init();
    settings.PlayVibrate(HapticType::HeavyImpact);
    // The message alone turns the switch off, so the Success request that follows never reaches
    // the device.
    Send::SendMsg(SendType::VibrationStateChange, {false});
    settings.PlayVibrate(HapticType::Success);
    EXPECT_EQ(vibration.Requests(), std::vector<HapticType>{HapticType::HeavyImpact});

    // Ending the managers drops what they hold in memory, so the false read afterwards must come
    // from the save. The instance is fetched again because the earlier reference belongs to the
    // ended run.
    test::FreshRun::EndManagers();
    SettingsMgr::Instance().Init();
    EXPECT_FALSE(SettingsMgr::Instance().OpenVibration());
}

}  // namespace
}  // namespace sp
