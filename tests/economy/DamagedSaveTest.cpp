// A save with values the game never writes starts a sound game: each value is repaired to the
// nearest one the game can hold, logged with its key, and the park pays as a park does.

#include "core/LocalSave.h"
#include "core/Send.h"
#include "economy/CurrencyMgr.h"
#include "economy/DataMgr.h"
#include "economy/GradeMgr.h"
#include "economy/MapMgr.h"
#include "economy/RewardMgr.h"
#include "economy/RoleMgr.h"
#include "economy/SignMgr.h"
#include "park/CustomerMgr.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace sp {
namespace {

using namespace std::string_literals;

// Single precision, because the boosts and the box timer below are stored as floats.
constexpr float INF = std::numeric_limits<float>::infinity();

// One damaged save: the values to write, the key that the log must name, and the check of the
// repaired game. The name becomes part of the test's name, so it must be unique and made of
// characters that GoogleTest accepts.
struct DamagedCase {
    const char* name;
    // The type held by a value is part of the edit: levels are 32-bit integers, boost times are
    // floats and currency amounts are strings.
    std::vector<std::pair<std::string, StoreValue>> edit;
    // The key the start-up names in its log line.
    const char* loggedKey;
    // Runs after 30 seconds of play, so expected times are 30 below their starting value and gold
    // includes what visitors paid meanwhile.
    std::function<void()> expect;
};

const Datas& World0() { return DataMgr::Instance().GetDatasFromScene(0); }

// A ticket at level 0 sells for 40 in the first world.
void PaysTheLevelZeroPrice() {
    const CustomerMgr& visitors = CustomerMgr::Instance();
    // Without a paying visitor the next check would compare 0 with 0 and pass in a park that has
    // stopped paying.
    ASSERT_GT(visitors.VisitorsPaid(0), 0);
    EXPECT_DOUBLE_EQ(visitors.GoldEarned(0), 40.0 * static_cast<double>(visitors.VisitorsPaid(0)));
}

std::vector<DamagedCase> Cases() {
    return {
        {"NegativeSeatsLevel", {{"Seat_Data_Level0", std::int32_t{-4}}}, "Seat_Data_Level0",
         [] {
             EXPECT_EQ(World0().customersData->Level(), 0);
             EXPECT_EQ(World0().customersData->BigLevel(), 0);
             // The repair is written back to the store; the fallback of -1 would show a missing
             // key.
             EXPECT_EQ(LocalSave::GetInt("Seat_Data_Level0", -1), 0);
         }},
        {"SeatsLevelThatStoppedPayments", {{"Seat_Data_Level0", std::int32_t{-8}}}, "Seat_Data_Level0",
         PaysTheLevelZeroPrice},
        {"NegativeTicketLevel", {{"Price_Level0", std::int32_t{-5}}}, "Price_Level0",
         [] {
             EXPECT_EQ(World0().ticketData->Level(), 0);
             PaysTheLevelZeroPrice();
         }},
        {"HugeNegativeLevels",
         {{"Price_Level0", std::int32_t{-1000}},
          {"Speed_Level0", std::numeric_limits<std::int32_t>::min()},
          {"Seat_Data_Level0", std::numeric_limits<std::int32_t>::min()}},
         "Speed_Level0",
         [] {
             // Three levels are damaged at once to show that the repairs do not disturb one
             // another. The log check looks for the lift's key.
             EXPECT_EQ(World0().liftData->Level(), 0);
             EXPECT_DOUBLE_EQ(World0().liftData->GetCost(), 80.0);
             PaysTheLevelZeroPrice();
         }},
        {"LevelsAboveTheTop", {{"Price_Level0", std::numeric_limits<std::int32_t>::max()}}, "Price_Level0",
         [] { EXPECT_EQ(World0().ticketData->Level(), 80); }},
        {"NegativeUpgradeItem", {{"Fish_LevelQueue0", std::int32_t{-3}}}, "Fish_LevelQueue0",
         [] { EXPECT_EQ(LocalSave::GetInt("Fish_LevelQueue0", -1), 0); }},
        {"NegativeGold", {{"Gold", "-1365"s}}, "Gold",
         [] {
             EXPECT_GE(CurrencyMgr::Instance().Gold(), 0.0);
             // The wallet starts at 0, so after the run it must equal the visitors' payments
             // exactly. A remainder of the stored -1365 would show up here.
             EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Gold(), CustomerMgr::Instance().GoldEarned(0));
         }},
        {"NegativeDiamonds", {{"DiamondKey", "-30"s}}, "DiamondKey",
         [] { EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Diamond(), 0.0); }},
        {"NegativeCache", {{"goldCacheKey3", "-1e9"s}}, "goldCacheKey3",
         [] { EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().GetCacheMoney(3), 0.0); }},
        {"NegativeGrade", {{"Grade", std::int32_t{-3}}}, "Grade",
         [] {
             // Player levels start at 1, so the repair stops at 1 and not at 0; 11000 is the
             // requirement of level 1.
             EXPECT_EQ(GradeMgr::Instance().CurGrade(), 1);
             EXPECT_DOUBLE_EQ(GradeMgr::Instance().MaxExp(), 11000.0);
         }},
        {"NegativeSignDay", {{"signDayKey", std::int32_t{-1}}}, "signDayKey",
         [] {
             EXPECT_EQ(SignMgr::Instance().SignDay(), 0);
             EXPECT_TRUE(SignMgr::Instance().CanSign());
         }},
        {"CurrentWorldLocked", {{"Map_Index", std::int32_t{3}}}, "Map_Index",
         [] {
             // A stored current world that is still locked cannot be used. World 0 takes its
             // place, and the corrected index is stored so that the next start agrees.
             EXPECT_EQ(MapMgr::Instance().CurrentMapId(), 0);
             EXPECT_EQ(MapMgr::Instance().GetMapDataByMapId(0)->State(), MapState::InUse);
             EXPECT_EQ(MapMgr::Instance().GetMapDataByMapId(3)->State(), MapState::Lock);
             EXPECT_EQ(LocalSave::GetInt("Map_Index", -1), 0);
             PaysTheLevelZeroPrice();
         }},
        {"CurrentWorldLockedNextToAnOpenOne",
         {{"Map_Index", std::int32_t{2}}, {"UnLockStationId1", std::int32_t{1}}, {"Grade", std::int32_t{30}}},
         "Map_Index",
         [] {
             // Worlds 0 and 1 are both open here, and the locked world 2 falls back to 1, not to
             // 0. World 0 then has to be merely unlocked, since another world is in use.
             EXPECT_EQ(MapMgr::Instance().CurrentMapId(), 1);
             EXPECT_EQ(MapMgr::Instance().GetMapDataByMapId(1)->State(), MapState::InUse);
             EXPECT_EQ(MapMgr::Instance().GetMapDataByMapId(0)->State(), MapState::Unlock);
         }},
        {"InfiniteBoost", {{"RewardEarn", INF}}, "RewardEarn",
         [] {
             const RewardInfo& earn = *RewardMgr::Instance().GetRewardInfo(RewardType::Earn);
             EXPECT_TRUE(earn.IsRewardUp());
             // The infinite time is cut to 1200 seconds, and 30 seconds of play leave 1170. The
             // tolerance absorbs the rounding of many frame steps.
             EXPECT_NEAR(earn.RewardTime(), 1200.0f - 30.0f, 0.05f);
         }},
        {"BoostLongerThanAnyGrant", {{"RewardResident", 1e30f}}, "RewardResident",
         [] {
             // A finite but huge time meets the same limit of 1200 seconds.
             EXPECT_NEAR(RewardMgr::Instance().GetRewardInfo(RewardType::Resident)->RewardTime(), 1170.0f, 0.05f);
         }},
        {"BoostThatCanNeverRunAgain", {{"RewardSpeed", -INF}}, "RewardSpeed",
         [] {
             // Adding time to minus infinity gives minus infinity again, so without the repair a
             // new grant could not start this boost.
             Send::SendMsg(SendType::RewardUp, {RewardType::Speed});
             EXPECT_TRUE(RewardMgr::Instance().IsRewardUp(RewardType::Speed));
         }},
        {"InfiniteBoxTimer", {{"CATCH_TIME", INF}}, "CATCH_TIME",
         [] { EXPECT_NEAR(RoleMgr::Instance().OpenBoxTime(), 7200.0 - 30.0, 0.01); }},
        {"NegativeCharacterLevel",
         {{"Doll_Level0", std::int32_t{-100}}, {"Doll_Cur_Exp0", std::int32_t{1}}, {"OPEN_TIMES", std::int32_t{1}}},
         "Doll_Level0",
         [] {
             // A negative level must not become a negative bonus, which could turn income into a
             // loss.
             EXPECT_EQ(RoleMgr::Instance().GetRoleInfo(0)->Level(), 0);
             EXPECT_EQ(RoleMgr::Instance().GetRoleInfo(0)->GetAdditionValue(), 0.0f);
             EXPECT_GE(CurrencyMgr::Instance().Gold(), 0.0);
         }},
    };
}

// GoogleTest finds this function by argument lookup, so it must stay in the namespace of
// DamagedCase. Failures then print the case name instead of raw bytes.
void PrintTo(const DamagedCase& c, std::ostream* out) { *out << c.name; }

class DamagedSaveTest : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedSaveTest, StartsRepairedAndLogsTheKey) {
    const DamagedCase& c = GetParam();
    GameHarness::Options options;
    // The edits have to be in the options before the harness is built, so that the boot reads the
    // damaged values.
    options.savedValues = c.edit;
    GameHarness game(options);
    game.Boot();
    game.AdvanceSeconds(30);
    c.expect();
    // A log line counts when it is a warning or worse and contains the key; a start that repairs
    // silently fails.
    bool named = false;
    for (const LogRecord& record : game.Logs().Records())
        if (record.level >= LogLevel::Warning && record.text.find(c.loggedKey) != std::string::npos) named = true;
    EXPECT_TRUE(named) << "no warning names " << c.loggedKey;
    // A second start finds the repaired values and has nothing to say about them.
    game.Logs().Clear();
    game.Restart();
    for (const LogRecord& record : game.Logs().Records())
        if (record.text.find("out of range") != std::string::npos) ADD_FAILURE() << record.text;
}

// The generator returns the case name, so a failing test is listed by its kind of damage and not
// by an index.
INSTANTIATE_TEST_SUITE_P(Saves, DamagedSaveTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sp
