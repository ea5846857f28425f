/*
 * Checks the player's wallet: gold, diamonds and the gold cached for worlds that are not on
 * screen. Tests act on the shared CurrencyMgr, then compare three views of the same change: the
 * amount in memory, the text in LocalSave and the messages caught by a BusSpy. A cache reaches the
 * wallet in two steps, ToCollect and then CollectGold. Refused amounts must leave the old values
 * in place and log an error. Spies, log captures and damaged store values have to be set up before
 * the call they observe, because messages and log lines are counted from that point.
 */
#include "economy/CurrencyMgr.h"

#include "EconomyFixture.h"
#include "core/LocalSave.h"
#include "platform/log/Log.h"

#include <limits>

namespace sp {
namespace {

using test::EconomyTest;

constexpr double INF = std::numeric_limits<double>::infinity();

class CurrencyMgrTest : public EconomyTest {
protected:
    // Stops short of the wallet and the worlds, so that a test can attach a spy or write stored
    // values before Start reads them.
    void SetUp() override {
        EconomyTest::SetUp();
        DifficultyMgr::Instance().Init();
        GradeMgr::Instance().Init();
    }
    // The wallet and the worlds, with world 0 current.
    static void Start() {
        CurrencyMgr::Instance().Init();
        MapMgr::Instance().Init();
    }
    static CurrencyMgr& Wallet() { return CurrencyMgr::Instance(); }
};

TEST_F(CurrencyMgrTest, FirstStart) {
    // The spy must exist before Start, because the start itself announces the gold once, with a
    // change of 0 and a total of 0.
    BusSpy goldChange(SendType::GoldChange);
    Start();
    EXPECT_DOUBLE_EQ(Wallet().Gold(), 0.0);
    EXPECT_DOUBLE_EQ(Wallet().Diamond(), 30.0);
    for (int world = 0; world < 7; ++world) EXPECT_DOUBLE_EQ(Wallet().GetCacheMoney(world), 0.0);
    ASSERT_EQ(goldChange.Count(), 1u);
    EXPECT_DOUBLE_EQ(goldChange.Received()[0].Get<double>(0), 0.0);
    EXPECT_DOUBLE_EQ(goldChange.Received()[0].Get<double>(1), 0.0);
}

TEST_F(CurrencyMgrTest, GoldChangesArePersistedAndAnnounced) {
    Start();
    BusSpy goldChange(SendType::GoldChange);
    Wallet().AddGold(250.5);
    // 250.5 - 50.5 leaves 200, stored as the text "200". The message carries the signed change
    // first and the new total second, so a spend arrives as -50.5 and 200.
    EXPECT_TRUE(Wallet().MinusGold(50.5));
    EXPECT_DOUBLE_EQ(Wallet().Gold(), 200.0);
    EXPECT_EQ(LocalSave::GetString("Gold", ""), "200");
    ASSERT_EQ(goldChange.Count(), 2u);
    EXPECT_DOUBLE_EQ(goldChange.Received()[1].Get<double>(0), -50.5);
    EXPECT_DOUBLE_EQ(goldChange.Received()[1].Get<double>(1), 200.0);

    // Spending the exact balance is allowed; the refusal starts above it.
    EXPECT_TRUE(Wallet().MinusGold(200.0));
    EXPECT_DOUBLE_EQ(Wallet().Gold(), 0.0);
}

TEST_F(CurrencyMgrTest, SpendingMoreThanHeldIsRefused) {
    Start();
    Wallet().AddGold(10.0);
    BusSpy tip(SendType::ShowTip);
    LogCapture log;
    EXPECT_FALSE(Wallet().MinusGold(10.5));
    EXPECT_DOUBLE_EQ(Wallet().Gold(), 10.0);
    ASSERT_EQ(tip.Count(), 1u);
    EXPECT_EQ(tip.Received()[0].Get<std::string>(0), "Not Enough Gold");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Not Enough Gold"));

    // A diamond refusal is logged but shows no tip, so the tip count stays at the one from the
    // gold refusal.
    EXPECT_FALSE(Wallet().MinusDiamond(31.0));
    EXPECT_DOUBLE_EQ(Wallet().Diamond(), 30.0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Not Enough Diamond"));
    EXPECT_EQ(tip.Count(), 1u);
}

TEST_F(CurrencyMgrTest, DiamondChangesArePersistedAndAnnounced) {
    Start();
    BusSpy diamondChange(SendType::DiamondChange);
    Wallet().AddDiamond(5.0);
    EXPECT_TRUE(Wallet().MinusDiamond(35.0));
    EXPECT_DOUBLE_EQ(Wallet().Diamond(), 0.0);
    // The fallback of -1 tells a stored 0 from a key that was not written.
    EXPECT_EQ(LocalSave::GetDouble("DiamondKey", -1.0), 0.0);
    ASSERT_EQ(diamondChange.Count(), 2u);
    EXPECT_DOUBLE_EQ(diamondChange.Received()[0].Get<double>(0), 5.0);
    EXPECT_DOUBLE_EQ(diamondChange.Received()[1].Get<double>(0), -35.0);
    EXPECT_DOUBLE_EQ(diamondChange.Received()[1].Get<double>(1), 0.0);
}

TEST_F(CurrencyMgrTest, IncomeOfTheCurrentWorldGoesToTheWallet) {
    Start();
    BusSpy cacheChange(SendType::GoldCacheChange);
    // World 0 is current after Start, so its income skips the cache: no cache message is sent and
    // no cache key is written.
    Wallet().AddCacheMoney(0, 40.0);
    EXPECT_DOUBLE_EQ(Wallet().Gold(), 40.0);
    EXPECT_DOUBLE_EQ(Wallet().GetCacheMoney(0), 0.0);
    EXPECT_EQ(cacheChange.Count(), 0u);
    EXPECT_FALSE(LocalSave::HasKey("goldCacheKey0"));
}

TEST_F(CurrencyMgrTest, IncomeOfAnotherWorldGoesToItsCache) {
    Start();
    BusSpy cacheChange(SendType::GoldCacheChange);
    Wallet().AddCacheMoney(3, 40.0);
    Wallet().AddCacheMoney(3, 2.5);
    EXPECT_DOUBLE_EQ(Wallet().Gold(), 0.0);
    EXPECT_DOUBLE_EQ(Wallet().GetCacheMoney(3), 42.5);
    EXPECT_EQ(LocalSave::GetDouble("goldCacheKey3", 0.0), 42.5);
    ASSERT_EQ(cacheChange.Count(), 2u);
    // The cache message names the world and then the new total, 40 + 2.5 = 42.5, not the change as
    // the gold message does.
    EXPECT_EQ(cacheChange.Received()[1].Get<int>(0), 3);
    EXPECT_DOUBLE_EQ(cacheChange.Received()[1].Get<double>(1), 42.5);
}

TEST_F(CurrencyMgrTest, CollectingMovesTheWholeCacheIntoTheWallet) {
    Start();
    Wallet().AddGold(1.0);
    Wallet().AddCacheMoney(2, 1000.0);
    BusSpy cacheChange(SendType::GoldCacheChange);
    // The first step empties the cache and holds the 1000 as pending. The wallet still reads 1, so
    // code that shows the gold between the two steps must not count it yet.
    Wallet().ToCollect(2);
    EXPECT_DOUBLE_EQ(Wallet().GetCacheMoney(2), 0.0);
    EXPECT_EQ(LocalSave::GetString("goldCacheKey2", ""), "0");
    EXPECT_DOUBLE_EQ(Wallet().GetToCollect(2), 1000.0);
    EXPECT_DOUBLE_EQ(Wallet().Gold(), 1.0);
    ASSERT_EQ(cacheChange.Count(), 1u);
    EXPECT_EQ(cacheChange.Received()[0].Get<int>(0), 2);
    EXPECT_DOUBLE_EQ(cacheChange.Received()[0].Get<double>(1), 0.0);

    // The second step credits the pending amount, 1 + 1000 = 1001, and clears it, which is what
    // makes a repeated call harmless.
    Wallet().CollectGold(2);
    EXPECT_DOUBLE_EQ(Wallet().Gold(), 1001.0);
    EXPECT_DOUBLE_EQ(Wallet().GetToCollect(2), 0.0);

    // Nothing is pending any more.
    Wallet().CollectGold(2);
    EXPECT_DOUBLE_EQ(Wallet().Gold(), 1001.0);
}

TEST_F(CurrencyMgrTest, SecondCollectBeforeCreditLosesNothing) {
    Start();
    Wallet().AddCacheMoney(1, 10.0);
    Wallet().ToCollect(1);
    Wallet().AddCacheMoney(1, 5.0);
    // The pending amount has to add up: a second ToCollect that replaced the first 10 with 5 would
    // credit 5 instead of 15.
    Wallet().ToCollect(1);
    Wallet().CollectGold(1);
    EXPECT_DOUBLE_EQ(Wallet().Gold(), 15.0);
}

TEST_F(CurrencyMgrTest, NonFiniteAmountsAreRefused) {
    Start();
    Wallet().AddGold(5.0);
    Wallet().AddCacheMoney(4, 7.0);
    BusSpy goldChange(SendType::GoldChange);
    LogCapture log;
    const double nan = std::nan("");
    Wallet().AddGold(INF);
    Wallet().AddGold(nan);
    Wallet().SetGold(-INF);
    EXPECT_FALSE(Wallet().MinusGold(nan));
    Wallet().AddDiamond(INF);
    EXPECT_FALSE(Wallet().MinusDiamond(nan));
    // World 0 is current, so this amount is refused on the wallet's path, while the next one is
    // refused on the cache's path.
    Wallet().AddCacheMoney(0, INF);
    Wallet().AddCacheMoney(4, nan);
    // Six direct wallet calls and two cache calls make eight refusals, one log line for each.
    EXPECT_EQ(log.Count(LogLevel::Error, "not finite"), 8);
    EXPECT_DOUBLE_EQ(Wallet().Gold(), 5.0);
    EXPECT_DOUBLE_EQ(Wallet().Diamond(), 30.0);
    EXPECT_DOUBLE_EQ(Wallet().GetCacheMoney(4), 7.0);
    EXPECT_EQ(LocalSave::GetDouble("goldCacheKey4", 0.0), 7.0);
    EXPECT_TRUE(std::isfinite(LocalSave::GetDouble("Gold", 0.0)));
    EXPECT_EQ(goldChange.Count(), 0u);

    // A sum that overflows is refused too.
    const double most = std::numeric_limits<double>::max();
    Wallet().SetGold(most);
    Wallet().AddGold(most);
    // The cache holds 7 already, but 7 is far below the precision of a double of this size, so the
    // sum rounds to the maximum and is accepted. The second call overflows to infinity and is
    // refused, as is the second gold amount, which brings the count from 8 to 10.
    Wallet().AddCacheMoney(4, most);
    Wallet().AddCacheMoney(4, most);
    EXPECT_EQ(Wallet().Gold(), most);
    EXPECT_EQ(Wallet().GetCacheMoney(4), most);
    EXPECT_EQ(log.Count(LogLevel::Error, "not finite"), 10);
}

TEST_F(CurrencyMgrTest, DamagedStoredAmountsReadAsTheirDefaults) {
    struct Case {
        const char* key;
        const char* text;
        // An amount below 0 is repaired to 0, the nearest sound amount; one that is no number is lost.
        LogLevel logged = LogLevel::Error;
    };
    // Text that is not wholly a finite number falls back to the default with an error, so "12abc"
    // does not read as 12. Negative amounts, "-inf" among them, become 0 with a warning. Gold and
    // caches default to 0, diamonds to 30.
    for (Case c : {Case{"Gold", "inf"}, Case{"DiamondKey", "nan"}, Case{"goldCacheKey5", "-inf", LogLevel::Warning},
                   Case{"Gold", "-5", LogLevel::Warning}, Case{"Gold", "12abc"}, Case{"DiamondKey", ""}}) {
        // The reset ends what SetUp initialised, so the two managers are initialised again. The
        // damaged value must be in the store before Start, which reads it.
        test::ResetProcess();
        DifficultyMgr::Instance().Init();
        GradeMgr::Instance().Init();
        LocalSave::SetString(c.key, c.text);
        LogCapture log;
        Start();
        EXPECT_DOUBLE_EQ(Wallet().Gold(), 0.0) << c.key << "=" << c.text;
        EXPECT_DOUBLE_EQ(Wallet().Diamond(), 30.0) << c.key << "=" << c.text;
        EXPECT_DOUBLE_EQ(Wallet().GetCacheMoney(5), 0.0) << c.key << "=" << c.text;
        EXPECT_TRUE(log.Contains(c.logged, c.key)) << c.key << "=" << c.text;
    }
}

TEST_F(CurrencyMgrTest, LargeAmountsSurviveARestart) {
    Start();
    // 1.5e40 is beyond the range of a float, and the other two amounts have more digits than a
    // float keeps. The exact comparisons after the restart therefore fail if an amount passes
    // through single precision or shortened text.
    Wallet().SetGold(1.5e40);
    Wallet().SetDiamond(12345678901234.5);
    Wallet().AddCacheMoney(6, 98765432109876.5);
    Restart();
    EXPECT_EQ(Wallet().Gold(), 1.5e40);
    EXPECT_EQ(Wallet().Diamond(), 12345678901234.5);
    EXPECT_EQ(Wallet().GetCacheMoney(6), 98765432109876.5);
}

TEST_F(CurrencyMgrTest, WorldOutOfRangeIsLoggedAndIgnored) {
    Start();
    LogCapture log;
    // Worlds run from 0 to 6, so 7 is one past the end. The amount is dropped rather than paid to
    // the wallet, and this call and the read of world -1 log one line each.
    Wallet().AddCacheMoney(7, 5.0);
    EXPECT_DOUBLE_EQ(Wallet().GetCacheMoney(-1), 0.0);
    EXPECT_DOUBLE_EQ(Wallet().Gold(), 0.0);
    EXPECT_EQ(log.Count(LogLevel::Error, "can not find gold cache of mapId"), 2);
}

}  // namespace
}  // namespace sp
