#include "core/Send.h"
#include "economy/CurrencyMgr.h"
#include "economy/FacilityMgr.h"
#include "economy/RewardMgr.h"
#include "economy/RewardType.h"
#include "economy/UpgradeData.h"
#include "park/Customer.h"
#include "park/CustomerMgr.h"
#include "park/ParkFixture.h"
#include "park/SlidingDownState.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace sp {
namespace {

// Boots the whole game on the code-built park.
struct Park {
    explicit Park(GameHarness::Options options = {}) : game(std::move(options)) {
        test::BuildParkFixture();
        game.Boot();
    }
    CustomerMgr& Visitors() { return CustomerMgr::Instance(); }
    GameHarness game;
};

int BatchesStarted(GameHarness& game) {
    int opened = 0;
    for (const auto& message : game.Bus().Messages())
        if (message.type == SendType::OpenSlideDoor && message.payload.Get<bool>(1)) ++opened;
    return opened;
}

TEST(CustomerMgrTest, SeatsLevelZeroSendsPairsAndTheLastSeededPairLeavesWithTheFourthBatch) {
    Park park;
    std::vector<Customer*> seeded = park.Visitors().inSlideStation[0];
    ASSERT_EQ(seeded.size(), 8u);
    park.game.Tick(1);
    EXPECT_EQ(BatchesStarted(park.game), 1);
    EXPECT_EQ(park.Visitors().slidingDownStateDic[0].size(), 1u) << "the second ring leaves 0.25 s later";
    park.game.AdvanceSeconds(5.5 * 3 - 0.2);
    EXPECT_EQ(BatchesStarted(park.game), 3);
    EXPECT_FALSE(seeded[6]->fsm->IsRunning());
    park.game.AdvanceSeconds(0.6);
    EXPECT_EQ(BatchesStarted(park.game), 4);
    EXPECT_TRUE(seeded[6]->fsm->IsRunning());
    EXPECT_TRUE(seeded[7]->fsm->IsRunning());
}

struct PayCase {
    const char* name;
    int world;
    std::vector<RewardType> boosts;
    double gold;
    double exp;
};

class PaymentTest : public ::testing::TestWithParam<PayCase> {};

TEST_P(PaymentTest, OneSplashPaysTicketPriceTimesWorldAndBoostFactors) {
    const PayCase& c = GetParam();
    Park park;
    for (RewardType boost : c.boosts) RewardMgr::Instance().Reward(boost);
    Customer* visitor = park.Visitors().inSlideStation[0].front();
    visitor->mapId = c.world;
    visitor->ShowMap(nullptr);
    park.game.Bus().Clear();
    const double walletBefore = CurrencyMgr::Instance().Gold();
    const double cacheBefore = CurrencyMgr::Instance().GetCacheMoney(c.world);
    Send::SendMsg(SendType::DropWater, {visitor});
    const double earned = c.world == 0 ? CurrencyMgr::Instance().Gold() - walletBefore
                                       : CurrencyMgr::Instance().GetCacheMoney(c.world) - cacheBefore;
    EXPECT_DOUBLE_EQ(earned, c.gold);
    ASSERT_EQ(park.game.Bus().Count(SendType::AddExp), 1);
    for (const auto& message : park.game.Bus().Messages())
        if (message.type == SendType::AddExp) {
            EXPECT_DOUBLE_EQ(message.payload.Get<double>(0), c.exp);
        }
    EXPECT_EQ(park.Visitors().VisitorsPaid(c.world), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Splash, PaymentTest,
    ::testing::Values(PayCase{"Plain", 0, {}, 40, 40}, PayCase{"DoubleMoney", 0, {RewardType::Earn}, 80, 40},
                      PayCase{"BothMoneyBoosts", 0, {RewardType::Earn, RewardType::Resident}, 160, 80},
                      PayCase{"SecondWorld", 1, {}, 40000000, 40000000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CustomerMgrTest, QueuesFillUpToTheirCapAndNewVisitorsPickTheShortestOpenQueue) {
    Park park;
    CustomerMgr& visitors = park.Visitors();
    // Ticket office level 0, queue level 0: queue 0 alone, six long.
    int place = 0;
    for (auto& queue : visitors.queueDic[0]) queue.resize(0);
    visitors.queueDic[0][0].assign(6, visitors.inSlideStation[0].front());
    EXPECT_EQ(visitors.GetEntryIndex(0, place), -1);
    EXPECT_EQ(place, -1);

    FacilityMgr::Instance().GetFacilityDataByName(0, FacilityMgr::TICKET_OFFICE)->SetLevel(2);
    FacilityMgr::Instance().GetFacilityDataByName(0, FacilityMgr::QUEUE)->SetLevel(5);
    Customer* someone = visitors.inSlideStation[0].front();
    visitors.queueDic[0][0].assign(3, someone);
    visitors.queueDic[0][1].assign(2, someone);
    visitors.queueDic[0][2].assign(2, someone);
    EXPECT_EQ(visitors.GetEntryIndex(0, place), 1) << "queue 1 wins the tie over queue 2";
    EXPECT_EQ(place, 2);
    for (auto& queue : visitors.queueDic[0]) queue.assign(11, someone);
    EXPECT_EQ(visitors.GetEntryIndex(0, place), -1) << "three queues of 11 are full";
    for (auto& queue : visitors.queueDic[0]) queue.clear();
}

TEST(CustomerMgrTest, TheTicketStationLetsInSixAtLevelZero) {
    Park park;
    CustomerMgr& visitors = park.Visitors();
    park.game.AdvanceSeconds(20);
    EXPECT_LE(visitors.GetCheckStationCount(0), 6);
    int buying = 0;
    for (const auto& [world, list] : visitors.buyTicketStateDic) buying += static_cast<int>(list.size());
    EXPECT_LE(buying, 3);
}

TEST(CustomerMgrTest, SlidePathNumbersFollowTheSeatsBigLevel) {
    struct Case {
        int bigLevel, seats;
        std::vector<int> paths;
    };
    const std::vector<Case> cases = {{0, 2, {1, 1}}, {1, 3, {1, 2, 2}}, {2, 4, {3, 3, 3, 3}}};
    for (const Case& c : cases) {
        for (int ring = 0; ring < static_cast<int>(c.paths.size()); ++ring)
            EXPECT_EQ(CustomerMgr::SlidePathNumber(c.bigLevel, ring, c.seats), c.paths[static_cast<std::size_t>(ring)])
                << "big level " << c.bigLevel << " ring " << ring;
    }
    EXPECT_EQ(CustomerMgr::SlidePathNumber(19, 0, 21), 19);
    EXPECT_EQ(CustomerMgr::SlidePathNumber(19, 20, 21), 20);
    EXPECT_EQ(SlidingDownState::SlidePathName(1, 3), "1Slide1_3");
    EXPECT_EQ(SlidingDownState::SlidePathName(4, 3), "0Slide1_3");
}

TEST(CustomerMgrTest, AFreshWorldZeroEarnsFortyGoldPerPaidVisitor) {
    Park park;
    park.game.AdvanceSeconds(60);
    const std::int64_t paid = park.Visitors().VisitorsPaid(0);
    EXPECT_GT(paid, 0);
    EXPECT_DOUBLE_EQ(park.Visitors().GoldEarned(0), 40.0 * static_cast<double>(paid));
}

}  // namespace
}  // namespace sp
