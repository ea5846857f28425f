/*
 * Checks how the seven worlds move from locked to unlockable, bought and in use, and how that
 * state is stored. Reaching a level makes a world unlockable, paying its cost unlocks it, and
 * choosing it puts it in use while the previous one falls back to unlocked. Changes go out as
 * MapInfoChange, UnlockNewMap and MapChange, which the spies count. Stored values must be written
 * before StartEconomy, because loading is also where bad ones are repaired.
 */
#include "economy/MapMgr.h"

#include "EconomyFixture.h"
#include "core/LocalSave.h"
#include "platform/log/Log.h"

namespace sp {
namespace {

using test::EconomyTest;

class MapMgrTest : public EconomyTest {
protected:
    static MapMgr& Maps() { return MapMgr::Instance(); }
    static MapState StateOf(int world) { return Maps().GetMapDataByMapId(world)->State(); }
    // One save key per world, for example UnLockStationId1 for world 1; its value is the number of
    // the MapState.
    static std::string Key(int world) { return "UnLockStationId" + std::to_string(world); }
};

TEST_F(MapMgrTest, FirstStart) {
    // The spy has to exist before the start, since the messages it counts are sent while the
    // managers load.
    BusSpy info(SendType::MapInfoChange);
    StartEconomy();
    EXPECT_EQ(Maps().CurrentMapId(), 0);
    EXPECT_EQ(StateOf(0), MapState::InUse);
    for (int world = 1; world < 7; ++world) {
        EXPECT_EQ(StateOf(world), MapState::Lock) << world;
        // A world that stays locked writes no key on a first start, so a missing key reads as
        // locked.
        EXPECT_FALSE(LocalSave::HasKey(Key(world))) << world;
        EXPECT_FALSE(Maps().IsMapUnLocked(world)) << world;
    }
    EXPECT_EQ(LocalSave::GetInt(Key(0), -1), 0);
    // The current world is 0 without any stored index; the index is written once a world is
    // chosen, as ChoosingWorlds shows.
    EXPECT_FALSE(LocalSave::HasKey("Map_Index"));
    EXPECT_EQ(Maps().GetNextUnlockMap(), 1);
    EXPECT_EQ(Maps().GetHighestUnlockMapId(), 0);
    EXPECT_FALSE(Maps().HasSomeUnlock());
    // World 0 passes through Unlock on its way to InUse.
    ASSERT_EQ(info.Count(), 2u);
    EXPECT_EQ(info.Received()[1].Get<int>(0), 0);
    EXPECT_EQ(info.Received()[1].Get<MapState>(1), MapState::InUse);
}

TEST_F(MapMgrTest, NamesAndUnlockCosts) {
    StartEconomy();
    // Single-precision difficulty factors show from the eighth significant digit on.
    struct Case {
        int world;
        const char* name;
        int level;
        double cost;
    };
    // Worlds are 25 levels apart, and from world 1 on the base cost grows a millionfold per world.
    // World 2 costs 1e14 times 1.1f; as a float that factor is 1.1000000238418579, which gives
    // 110000002384185.8 instead of a round 1.1e14.
    for (Case c : {Case{0, "USA", 0, 1e8}, Case{1, "UK", 25, 1e8}, Case{2, "Moscow", 50, 110000002384185.8},
                   Case{3, "Germany", 75, 1.2000000476837159e+20}, Case{4, "Canada", 100, 1.2999999523162842e+26},
                   Case{5, "France", 125, 1.5e+32}, Case{6, "Australian", 150, 1.7000000476837159e+38}}) {
        const MapData* data = Maps().GetMapDataByMapId(c.world);
        EXPECT_EQ(Maps().GetMapName(c.world), c.name);
        EXPECT_EQ(data->MapName(), c.name);
        EXPECT_EQ(data->GetUnlockLevel(), c.level);
        EXPECT_DOUBLE_EQ(Maps().GetMapUnlockCost(c.world), c.cost) << c.name;
    }
    EXPECT_EQ(Maps().GetMapCount(), 7);
    // Ids run from 0 to 6, so 7 is the first one without data, and the lookup returns null.
    EXPECT_EQ(Maps().GetMapDataByMapId(7), nullptr);
}

TEST_F(MapMgrTest, LevelTwentyFiveMakesTheSecondWorldUnlockable) {
    StartEconomy();
    BusSpy info(SendType::MapInfoChange);
    // One level short of world 1's 25: the state stays locked and no message is sent, so the
    // single message counted below belongs to level 25.
    GradeMgr::Instance().SetCurGrade(24);
    EXPECT_EQ(StateOf(1), MapState::Lock);
    GradeMgr::Instance().SetCurGrade(25);
    EXPECT_EQ(StateOf(1), MapState::CanUnlock);
    EXPECT_EQ(LocalSave::GetInt(Key(1), -1), 2);
    ASSERT_EQ(info.Count(), 1u);
    EXPECT_EQ(info.Received()[0].Get<int>(0), 1);
    EXPECT_EQ(info.Received()[0].Get<MapState>(1), MapState::CanUnlock);

    // The next world waits for this one to be bought, whatever the level.
    GradeMgr::Instance().SetCurGrade(60);
    EXPECT_EQ(StateOf(2), MapState::Lock);
    // The level is reached, but the gold for the cost of 1e8 is not there, and both checks take
    // the gold into account.
    EXPECT_FALSE(Maps().CanUnlockMap(1));
    EXPECT_FALSE(Maps().HasSomeUnlock());
}

TEST_F(MapMgrTest, BuyingAWorld) {
    StartEconomy();
    // Level 60 is already past the 50 that world 2 asks for, so what still holds world 2 back is
    // that world 1 is not bought.
    GradeMgr::Instance().SetCurGrade(60);
    CurrencyMgr::Instance().SetGold(1e8);
    EXPECT_TRUE(Maps().HasSomeUnlock());
    BusSpy info(SendType::MapInfoChange);
    BusSpy unlocked(SendType::UnlockNewMap);
    EXPECT_TRUE(Maps().TryUnlockMap(1));
    // Gold equal to the cost is enough, and the whole cost is taken: 1e8 minus 1e8 leaves 0.
    EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Gold(), 0.0);
    EXPECT_EQ(StateOf(1), MapState::Unlock);
    // Buying does not switch worlds; the player stays in world 0 until another one is chosen.
    EXPECT_EQ(Maps().CurrentMapId(), 0);
    ASSERT_EQ(info.Count(), 1u);
    EXPECT_EQ(info.Received()[0].Get<MapState>(1), MapState::Unlock);
    ASSERT_EQ(unlocked.Count(), 1u);
    EXPECT_EQ(unlocked.Received()[0].Get<int>(0), 1);
    EXPECT_EQ(Maps().GetNextUnlockMap(), 2);
    EXPECT_EQ(Maps().GetHighestUnlockMapId(), 1);

    // World 2 opens at the next level change now that world 1 is bought.
    EXPECT_EQ(StateOf(2), MapState::Lock);
    GradeMgr::Instance().SetCurGrade(61);
    EXPECT_EQ(StateOf(2), MapState::CanUnlock);
}

TEST_F(MapMgrTest, UnlockRefusals) {
    StartEconomy();
    BusSpy info(SendType::MapInfoChange);
    BusSpy tip(SendType::ShowTip);
    CurrencyMgr::Instance().SetGold(1e30);
    // Gold is plentiful here, but world 1 is still locked at the starting level, so the purchase
    // is refused.
    EXPECT_FALSE(Maps().TryUnlockMap(1));
    GradeMgr::Instance().SetCurGrade(25);
    // Drops the message sent when level 25 made world 1 unlockable, so that the zero below speaks
    // for the refusal alone.
    info.Clear();
    // One gold short of the cost. The refusal must leave state and gold as they were and send
    // neither a state change nor a tip.
    CurrencyMgr::Instance().SetGold(1e8 - 1);
    EXPECT_FALSE(Maps().TryUnlockMap(1));
    EXPECT_EQ(StateOf(1), MapState::CanUnlock);
    EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Gold(), 1e8 - 1);
    EXPECT_EQ(info.Count(), 0u);
    EXPECT_EQ(tip.Count(), 0u);
}

TEST_F(MapMgrTest, ChoosingWorlds) {
    StartEconomy();
    GradeMgr::Instance().SetCurGrade(25);
    CurrencyMgr::Instance().SetGold(1e8);
    ASSERT_TRUE(Maps().TryUnlockMap(1));
    BusSpy mapChange(SendType::MapChange);

    // Choosing goes through the world's own data object, yet it updates the manager's current id
    // and both worlds' states.
    Maps().GetMapDataByMapId(1)->TryChoose();
    EXPECT_EQ(Maps().CurrentMapId(), 1);
    EXPECT_EQ(StateOf(1), MapState::InUse);
    EXPECT_EQ(StateOf(0), MapState::Unlock);
    EXPECT_EQ(LocalSave::GetInt("Map_Index", -1), 1);
    // The stored numbers swap with the states: 0 is in use and 1 is unlocked.
    EXPECT_EQ(LocalSave::GetInt(Key(0), -1), 1);
    EXPECT_EQ(LocalSave::GetInt(Key(1), -1), 0);
    ASSERT_EQ(mapChange.Count(), 1u);
    EXPECT_EQ(mapChange.Received()[0].Get<int>(0), 1);

    // None of these three calls may switch: world 1 is already current for the first two, and
    // world 2 is not bought.
    Maps().SetCurrentMap(1);
    Maps().GetMapDataByMapId(1)->TryChoose();
    Maps().SetCurrentMap(2);
    EXPECT_EQ(mapChange.Count(), 1u);
    EXPECT_EQ(Maps().CurrentMapId(), 1);

    Maps().SetCurrentMap(0);
    EXPECT_EQ(Maps().CurrentMapId(), 0);
    EXPECT_EQ(StateOf(0), MapState::InUse);
    EXPECT_EQ(StateOf(1), MapState::Unlock);
    EXPECT_EQ(mapChange.Count(), 2u);
}

TEST_F(MapMgrTest, AllWorldsBought) {
    StartEconomy();
    GradeMgr::Instance().SetCurGrade(150);
    for (int world = 1; world < 7; ++world) {
        CurrencyMgr::Instance().SetGold(Maps().GetMapUnlockCost(world));
        ASSERT_TRUE(Maps().TryUnlockMap(world)) << world;
        // Buying a world does not open the next one by itself; a level change does. Going from 150
        // to 151 after world 1 opens world 2, and so on up the list.
        GradeMgr::Instance().SetCurGrade(150 + world);
    }
    // With nothing left to unlock, the next world is 7, one past the last valid id, so a caller
    // must not use it as an index unchecked.
    EXPECT_EQ(Maps().GetNextUnlockMap(), 7);
    EXPECT_EQ(Maps().GetHighestUnlockMapId(), 6);
}

TEST_F(MapMgrTest, StoredStatesAreRepairedAtStart) {
    struct Case {
        int world;
        int stored;
        int grade;
        MapState loaded;
    };
    // World 1 stored as current while world 0 is current; an unknown value; a lock that the level opens.
    for (Case c : {Case{1, 0, 1, MapState::Unlock}, Case{2, 9, 1, MapState::Lock}, Case{1, -1, 1, MapState::Lock},
                   Case{1, 3, 30, MapState::CanUnlock}, Case{1, 2, 1, MapState::CanUnlock}}) {
        // Each case needs an empty save and new managers, then its stored values, then the start
        // that reads them. In the last case a world stored as unlockable stays so at level 1,
        // although its level is 25: the state is not taken back.
        test::ResetProcess();
        LocalSave::SetInt(Key(c.world), c.stored);
        LocalSave::SetInt("Grade", c.grade);
        StartEconomy();
        EXPECT_EQ(StateOf(c.world), c.loaded) << c.world << " stored " << c.stored;
        // The repaired state is written back too. The default of -5 matches no state, so a missing
        // key fails the comparison.
        EXPECT_EQ(LocalSave::GetInt(Key(c.world), -5), static_cast<int>(c.loaded)) << c.world << " stored " << c.stored;
    }
}

TEST_F(MapMgrTest, StoredCurrentWorldOutOfRangeFallsBackToTheFirst) {
    // The two values lie just outside the valid range of 0 to 6, one on either side.
    for (int stored : {7, -1}) {
        test::ResetProcess();
        LocalSave::SetInt("Map_Index", stored);
        LogCapture log;
        StartEconomy();
        EXPECT_EQ(Maps().CurrentMapId(), 0);
        EXPECT_EQ(StateOf(0), MapState::InUse);
        // The current world's item data must resolve as well, which it could not do with an index
        // out of range.
        EXPECT_NE(DataMgr::Instance().GetCurrentDatas().ticketData, nullptr);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "Map_Index"));
    }
}

TEST_F(MapMgrTest, UnknownWorldCountsAsUnlockedWithAWarning) {
    StartEconomy();
    LogCapture log;
    EXPECT_TRUE(Maps().IsMapUnLocked(7));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "没有相关地图  mapId:7"));
}

TEST_F(MapMgrTest, EveryItemAtItsMaximumCompletesTheWorld) {
    StartEconomy();
    // Completion needs three groups at their maximum: the lift, ticket and customer items, the
    // ornaments, and the facilities. The check is repeated after each group to show that no
    // smaller set is enough.
    EXPECT_FALSE(Maps().CheckAllUpgradeUnlock(0));
    const Datas& datas = DataMgr::Instance().GetDatasFromScene(0);
    for (BaseData* item : {datas.liftData, datas.ticketData, datas.customersData}) item->SetLevel(item->MaxLevel());
    EXPECT_FALSE(Maps().CheckAllUpgradeUnlock(0));
    for (const auto& entry : OrnamentsMgr::Instance().GetUpgradeData(0)) entry.second->SetLevel(3);
    EXPECT_FALSE(Maps().CheckAllUpgradeUnlock(0));
    for (const auto& entry : FacilityMgr::Instance().GetUpgradeData(0))
        entry.second->SetLevel(entry.second->maxLevel());
    EXPECT_TRUE(Maps().CheckAllUpgradeUnlock(0));
    // World 1's items were not raised, so completion is judged world by world.
    EXPECT_FALSE(Maps().CheckAllUpgradeUnlock(1));
}

}  // namespace
}  // namespace sp
