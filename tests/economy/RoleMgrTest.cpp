/*
 * Checks the character box: the timer that holds it shut, which characters can come out, how
 * copies turn into levels and how diamonds open it early. The fixture starts the time, currency,
 * offline and role managers on a simulated clock, with a one-row offline table. A restart is
 * played by ending the managers and calling Start again, so state has to come back from the store.
 * Time away reaches the box timer through a SaveLastTime message on leaving and a CheckOffline
 * message on return.
 */
#include "economy/RoleMgr.h"

#include "support/FreshRun.h"
#include "core/LocalSave.h"
#include "core/Send.h"
#include "core/TimeMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/OfflineMgr.h"
#include "economy/SmallTables.h"
#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <set>

namespace sp {
namespace {

using test::Local;

class RoleMgrTest : public ::testing::Test {
protected:
    // The offline table is filled as a member, before Start runs in the constructor body.
    RoleMgrTest() : run("Europe/Berlin", Local(2026, 3, 28, 10)), table({1}) { Start(); }

    static void Start() {
        TimeMgr::Instance().Init();
        CurrencyMgr::Instance().Init();
        OfflineMgr::Instance().Init();
        RoleMgr::Instance().Init();
    }
    static RoleMgr& Roles() { return RoleMgr::Instance(); }

    test::FreshRun run;
    test::OfflineTable table;
};

TEST_F(RoleMgrTest, ANewGameWaitsTwoHoursAndNoVisitorCarriesACharacter) {
    EXPECT_FLOAT_EQ(Roles().OpenBoxTime(), 7200.0f);
    EXPECT_TRUE(Roles().UnlockedRoles().empty());
    EXPECT_EQ(Roles().GetNewRolePercent(), 0.0f);
    // Repeated because the pick is random; a single null would prove little.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(Roles().GetRandomRoleInfo(), nullptr);
    LogCapture log;
    EXPECT_EQ(Roles().OpenBox(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "not arrive open time"));
}

TEST_F(RoleMgrTest, TheFirstBoxWinsACommonCharacterAtLevelOne) {
    Roles().SetOpenBoxTime(0.0f);
    RoleInfo* info = Roles().OpenBox();
    ASSERT_NE(info, nullptr);
    EXPECT_LE(info->Id(), 4);
    EXPECT_EQ(info->Level(), 1);
    // One copy held out of the five that the next level takes.
    EXPECT_EQ(info->GetProgress(), "1/5");
    EXPECT_EQ(info->GetAttribute(), "+ 5%");
    EXPECT_FLOAT_EQ(1.0f + info->GetAdditionValue(), 1.05f);
    // One of the eight characters, ids 0 to 7, is unlocked: 1 / 8 = 0.125.
    EXPECT_FLOAT_EQ(Roles().GetNewRolePercent(), 0.125f);
    EXPECT_FLOAT_EQ(Roles().OpenBoxTime(), 7200.0f);
    EXPECT_EQ(LocalSave::GetInt("Doll_Level" + std::to_string(info->Id()), 0), 1);
}

TEST_F(RoleMgrTest, MoreCharactersCanBeDrawnTheMoreHaveBeenObtained) {
    struct Case {
        int openTimes;
        int highestId;
    };
    // The cases sit on both sides of the steps at 10 and 50: 9 obtained still stops at id 4, 10
    // adds id 5, 49 stays there and 50 adds id 6.
    for (const Case& c : {Case{0, 4}, Case{9, 4}, Case{10, 5}, Case{49, 5}, Case{50, 6}, Case{80, 7}}) {
        std::set<int> seen;
        for (int draw = 0; draw < 400; ++draw) {
            // Set again before each draw, so the draws themselves cannot carry the count over a
            // step.
            Roles().SetOpenTimes(c.openTimes);
            seen.insert(Roles().GetRole()->Id());
        }
        EXPECT_EQ(*seen.rbegin(), c.highestId) << "after " << c.openTimes;
        // Ids start at 0, so a highest id of 4 must come with five different ids. Together the two
        // checks rule out gaps in the pool.
        EXPECT_EQ(static_cast<int>(seen.size()), c.highestId + 1) << "after " << c.openTimes;
    }
}

TEST_F(RoleMgrTest, FiveCopiesBuyALevelAndLeftoversStay) {
    RoleInfo* info = Roles().GetRoleInfo(3);
    // Six copies: the upgrade takes five and leaves one, which is too few for the second
    // TryUpgrade.
    for (int i = 0; i < 6; ++i) Roles().GetRole(3);
    EXPECT_EQ(info->CurRoleState(), RoleState::CanUpgrade);
    info->TryUpgrade();
    EXPECT_EQ(info->Level(), 2);
    EXPECT_EQ(info->CurExp(), 1);
    EXPECT_EQ(info->CurRoleState(), RoleState::Unlock);
    info->TryUpgrade();
    EXPECT_EQ(info->Level(), 2);

    test::FreshRun::EndManagers();
    Start();
    EXPECT_EQ(Roles().GetRoleInfo(3)->Level(), 2);
    ASSERT_EQ(Roles().UnlockedRoles().size(), 1u);
}

TEST_F(RoleMgrTest, ThreeHoursAwayOpensABoxThatHadTwoHoursLeft) {
    run.PlaySeconds(10);
    Send::SendMsg(SendType::SaveLastTime, {});
    test::FreshRun::EndManagers();
    Clock::AdvanceManual(3 * 3600.0);
    Start();
    Send::SendMsg(SendType::CheckOffline, {});
    // A second check in the same stay does not count the absence again.
    Send::SendMsg(SendType::CheckOffline, {});
    // 7190 - 10800 = -3610: the timer may run below zero in memory, and the box opens all the
    // same. Counting the absence twice would give about -14410.
    EXPECT_NEAR(Roles().OpenBoxTime(), 7190.0f - 3 * 3600.0f, 0.5f);
    EXPECT_NE(Roles().OpenBox(), nullptr);
}

TEST_F(RoleMgrTest, AClockTurnedBackLeavesTheBoxTimerWhereItWas) {
    Send::SendMsg(SendType::SaveLastTime, {});
    Clock::AdvanceManual(-2 * 3600.0);
    Send::SendMsg(SendType::CheckOffline, {});
    // The absence is negative here; subtracting it would stretch the wait to four hours.
    EXPECT_NEAR(Roles().OpenBoxTime(), 7200.0f, 0.5f);
}

TEST_F(RoleMgrTest, AStoredNegativeTimerLoadsAsZeroAndAdsCutAnHour) {
    LocalSave::SetFloat(RoleMgr::OPEN_TIME, -50.0f);
    test::FreshRun::EndManagers();
    Start();
    EXPECT_EQ(Roles().OpenBoxTime(), 0.0f);

    Roles().SetOpenBoxTime(5000.0f);
    Send::SendMsg(SendType::ReduceWaitTime, {});
    // 5000 - 3600 = 1400 seconds.
    EXPECT_FLOAT_EQ(Roles().OpenBoxTime(), 1400.0f);
}

TEST_F(RoleMgrTest, DiamondOpeningNeedsThirtyDiamonds) {
    CurrencyMgr::Instance().SetDiamond(29);
    LogCapture log;
    EXPECT_EQ(Roles().GetRoleByDiamond(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "diamond is not enough"));
    EXPECT_EQ(CurrencyMgr::Instance().Diamond(), 29.0);

    // Exactly the price is enough, and it leaves nothing.
    CurrencyMgr::Instance().SetDiamond(30);
    EXPECT_NE(Roles().GetRoleByDiamond(), nullptr);
    EXPECT_EQ(CurrencyMgr::Instance().Diamond(), 0.0);
    // A paid opening succeeds although the timer still shows the full two hours.
    EXPECT_FLOAT_EQ(Roles().OpenBoxTime(), 7200.0f);
}

TEST_F(RoleMgrTest, AnIndexOutOfRangeIsLoggedAndGivesTheFirstCharacter) {
    LogCapture log;
    // Index 8 is one past the last character, and the fallback is index 0.
    EXPECT_EQ(Roles().GetRole(8)->Id(), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "role index out role length: 8"));
}

}  // namespace
}  // namespace sp
