/*
 * Checks the player's level: the experience each level needs, how experience arrives and is
 * stored, and the level-up itself. The first group initialises GradeMgr alone on an empty store
 * and drives it through setters and Send messages, with spies counting what it announces. The
 * second group boots the whole game, because the boost, the level-up bonus and the rating prompt
 * depend on other managers. Reaching the requirement only offers a level-up; a click message or
 * TryGradeUp performs it.
 */
#include "economy/GradeMgr.h"
#include "core/LocalSave.h"
#include "core/Send.h"
#include "economy/CurrencyMgr.h"
#include "economy/OfflineMgr.h"
#include "economy/RateMgr.h"
#include "economy/RewardMgr.h"
#include "support/GameHarness.h"

#include "EconomyFixture.h"
#include "platform/log/Log.h"

namespace sp {
namespace {

using test::EconomyTest;

class GradeMgrTest : public EconomyTest {
protected:
    // GradeMgr itself is left to the tests, which first write stored values or attach spies that
    // its Init must meet.
    void SetUp() override {
        EconomyTest::SetUp();
        DifficultyMgr::Instance().Init();
    }
    static GradeMgr& Grade() { return GradeMgr::Instance(); }
};

TEST_F(GradeMgrTest, ExperienceRequirementPerLevel) {
    // The curve repeats every 25 levels; level 50 carries the single-precision 1.1 of period 2.
    struct Case {
        int level;
        double requirement;
    };
    // Each period multiplies the curve by a million and by its factor. Level 25 needs 11000 * 1e6
    // = 1.1e10, and level 50 needs 11000 * 1e12 * 1.1f, about 1.21e16, whose odd digits come from
    // the float. Level 26 repeats level 1, which makes it equal to level 25.
    for (Case c : {Case{1, 11000.0}, Case{2, 54000.0}, Case{3, 179000.0}, Case{5, 675000.0}, Case{10, 3350000.0},
                   Case{24, 21746000.0}, Case{25, 1.1e10}, Case{26, 1.1e10}, Case{49, 2.1746e13},
                   Case{50, 1.2100000262260438e16}, Case{75, 1.3200000524520874e22}}) {
        EXPECT_DOUBLE_EQ(Grade().GetMaxExp(c.level), c.requirement) << c.level;
        EXPECT_DOUBLE_EQ(Grade().MaxExp(), c.requirement) << c.level;
    }
}

TEST_F(GradeMgrTest, FirstStartWritesLevelOne) {
    BusSpy gradeChange(SendType::GradeChange);
    Grade().Init();
    EXPECT_EQ(Grade().CurGrade(), 1);
    EXPECT_DOUBLE_EQ(Grade().CurExp(), 0.0);
    EXPECT_DOUBLE_EQ(Grade().MaxExp(), 11000.0);
    EXPECT_EQ(LocalSave::GetInt("Grade", 0), 1);
    // A first start is announced as a change from 1 to 1, so listeners get an initial level.
    ASSERT_EQ(gradeChange.Count(), 1u);
    EXPECT_EQ(gradeChange.Received()[0].Get<int>(0), 1);
    EXPECT_EQ(gradeChange.Received()[0].Get<int>(1), 1);
}

TEST_F(GradeMgrTest, LaterStartReadsTheStoredLevelQuietly) {
    LocalSave::SetInt("Grade", 26);
    LocalSave::SetDouble("Cur_Exp", 1234.5);
    BusSpy gradeChange(SendType::GradeChange);
    Grade().Init();
    EXPECT_EQ(Grade().CurGrade(), 26);
    EXPECT_DOUBLE_EQ(Grade().CurExp(), 1234.5);
    EXPECT_DOUBLE_EQ(Grade().MaxExp(), 1.1e10);
    // A stored level is not a change, so a later start sends nothing.
    EXPECT_EQ(gradeChange.Count(), 0u);
}

TEST_F(GradeMgrTest, ExperienceArrivesByMessage) {
    Grade().Init();
    BusSpy expChange(SendType::ExpChange);
    BusSpy canGradeUp(SendType::CanGradeUp);
    Send::SendMsg(SendType::AddExp, {5000.0});
    EXPECT_DOUBLE_EQ(Grade().CurExp(), 5000.0);
    EXPECT_EQ(LocalSave::GetDouble("Cur_Exp", 0.0), 5000.0);
    ASSERT_EQ(expChange.Count(), 1u);
    EXPECT_DOUBLE_EQ(expChange.Received()[0].Get<double>(0), 5000.0);
    // The second value is the filled share of the requirement as a float, here 5000 / 11000, about
    // 0.45.
    EXPECT_FLOAT_EQ(expChange.Received()[0].Get<float>(1), 5000.0f / 11000.0f);
    EXPECT_EQ(canGradeUp.Count(), 0u);

    // Reaching the requirement, and every gain after it, offers the level-up.
    Send::SendMsg(SendType::AddExp, {6000.0});
    Send::SendMsg(SendType::AddExp, {4000.0});
    EXPECT_EQ(canGradeUp.Count(), 2u);
    EXPECT_TRUE(Grade().CanGradeUp());
    EXPECT_DOUBLE_EQ(Grade().CurExp(), 15000.0);
}

TEST_F(GradeMgrTest, LevelUpDropsTheSurplus) {
    Grade().Init();
    Grade().SetCurExp(15000.0);
    BusSpy gradeChange(SendType::GradeChange);
    Send::SendMsg(SendType::GradeUpClick);
    EXPECT_EQ(Grade().CurGrade(), 2);
    // The 4000 above the requirement are not carried over to level 2.
    EXPECT_DOUBLE_EQ(Grade().CurExp(), 0.0);
    EXPECT_DOUBLE_EQ(Grade().MaxExp(), 54000.0);
    EXPECT_EQ(LocalSave::GetInt("Grade", 0), 2);
    EXPECT_EQ(LocalSave::GetDouble("Cur_Exp", -1.0), 0.0);
    ASSERT_EQ(gradeChange.Count(), 1u);
    EXPECT_EQ(gradeChange.Received()[0].Get<int>(0), 1);
    EXPECT_EQ(gradeChange.Received()[0].Get<int>(1), 2);
}

TEST_F(GradeMgrTest, LevelUpWithoutEnoughExperienceDoesNothing) {
    Grade().Init();
    // One point short of the requirement, so neither the level nor the experience may change.
    Grade().SetCurExp(10999.0);
    Grade().TryGradeUp();
    EXPECT_EQ(Grade().CurGrade(), 1);
    EXPECT_DOUBLE_EQ(Grade().CurExp(), 10999.0);
}

TEST_F(GradeMgrTest, NonFiniteExperienceIsRefused) {
    Grade().Init();
    Grade().SetCurExp(100.0);
    LogCapture log;
    // The message and the direct setter are two ways in; each must refuse and log once, leaving
    // the stored 100 untouched.
    Send::SendMsg(SendType::AddExp, {std::numeric_limits<double>::infinity()});
    Grade().SetCurExp(std::nan(""));
    EXPECT_DOUBLE_EQ(Grade().CurExp(), 100.0);
    EXPECT_EQ(LocalSave::GetDouble("Cur_Exp", 0.0), 100.0);
    EXPECT_EQ(log.Count(LogLevel::Error, "experience refused an amount that is not finite"), 2);
}

TEST_F(GradeMgrTest, DamagedStoredExperienceReadsAsZero) {
    LocalSave::SetInt("Grade", 3);
    LocalSave::SetString("Cur_Exp", "inf");
    LogCapture log;
    Grade().Init();
    // Only the damaged value falls back to 0, and the log names its key.
    EXPECT_DOUBLE_EQ(Grade().CurExp(), 0.0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Cur_Exp"));
}

}  // namespace
}  // namespace sp

namespace sp {
namespace {

// The player level as the running game drives it: boosts, the level-up bonus and the rating prompt.
TEST(GradeMgrInGameTest, TheExperienceBoostDoublesWhatVisitorsBring) {
    GameHarness game;
    game.Boot();
    Send::SendMsg(SendType::AddExp, {40.0});
    EXPECT_DOUBLE_EQ(GradeMgr::Instance().CurExp(), 40.0);
    RewardMgr::Instance().Reward(RewardType::Exp);
    Send::SendMsg(SendType::AddExp, {40.0});
    // The boost applies to later gains and not to what is already held: 40 + 2 * 40 = 120.
    EXPECT_DOUBLE_EQ(GradeMgr::Instance().CurExp(), 120.0);
}

TEST(GradeMgrInGameTest, CollectingTheLevelUpBonusPaysItsMultiple) {
    GameHarness game;
    game.Boot();
    const double bonus = GradeMgr::Instance().GetColletGold();
    // With a bonus of 0 the payment check below would pass without proving that anything was paid.
    ASSERT_GT(bonus, 0.0);
    EXPECT_DOUBLE_EQ(bonus, OfflineMgr::Instance().GetEarn() / 3.0);
    const double before = CurrencyMgr::Instance().Gold();
    // The message carries the multiple. The bonus is a third of the offline earnings, so a
    // multiple of 3 pays them in full.
    Send::SendMsg(SendType::CollectLevelUp, {3});
    EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Gold(), before + 3 * bonus);
}

TEST(GradeMgrInGameTest, ReachingLevelThreeAsksForARatingOnceTheQuietStartIsOver) {
    GameHarness game;
    game.Boot();
    GradeMgr::Instance().SetCurGrade(3);
    // Level 3 comes right after the boot, inside the quiet start, so no prompt is counted yet.
    EXPECT_EQ(RateMgr::Instance().RateCount(), 0);
    // After 121 seconds the quiet start is over, and the next level change leads to a single
    // prompt.
    game.AdvanceSeconds(121);
    GradeMgr::Instance().SetCurGrade(4);
    EXPECT_EQ(RateMgr::Instance().RateCount(), 1);
}

}  // namespace
}  // namespace sp
