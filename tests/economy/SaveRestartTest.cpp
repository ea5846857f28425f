// Every value the economy persists survives a restart of the game on the same store.

#include "EconomyFixture.h"
#include "core/LocalSave.h"
#include "core/Send.h"

namespace sp {
namespace {

using test::EconomyTest;

class SaveRestartTest : public EconomyTest {};

TEST_F(SaveRestartTest, EveryPersistedValueIsReadBack) {
    StartEconomy();
    CurrencyMgr& wallet = CurrencyMgr::Instance();
    GradeMgr::Instance().SetCurGrade(25);
    // Grade and gold come before the purchases, because an ornament or facility upgrade is refused
    // when either falls short.
    wallet.SetGold(1e13);
    const Datas& world0 = DataMgr::Instance().GetDatasFromScene(0);
    world0.ticketData->TryUpgrade();
    world0.liftData->TryUpgrade();
    world0.liftData->TryUpgrade();
    for (int i = 0; i < 5; ++i) world0.customersData->TryUpgrade();
    OrnamentsMgr::Instance().GetOrnamentDataByName(0, "3")->TryUpgrade();
    FacilityMgr::Instance().GetFacilityDataByName(0, "Queue")->TryUpgrade();
    ASSERT_TRUE(MapMgr::Instance().TryUnlockMap(1));
    MapMgr::Instance().SetCurrentMap(1);
    wallet.AddCacheMoney(0, 123.25);
    // 0.1 has no exact binary form, so the equality after the restart shows that the store keeps
    // the full double precision. World 1 gets nothing and must read back as zero.
    wallet.AddCacheMoney(4, 0.1);
    wallet.AddDiamond(2.5);
    Send::SendMsg(SendType::AddExp, {777.125});
    GradeMgr::Instance().SetCurGrade(26);
    // Taken after the last purchase, so it is the balance the store should hold.
    const double gold = wallet.Gold();

    Restart();
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), gold);
    // The 30 diamonds of a new game plus 2.5.
    EXPECT_EQ(CurrencyMgr::Instance().Diamond(), 32.5);
    EXPECT_EQ(CurrencyMgr::Instance().GetCacheMoney(0), 123.25);
    EXPECT_EQ(CurrencyMgr::Instance().GetCacheMoney(4), 0.1);
    EXPECT_EQ(CurrencyMgr::Instance().GetCacheMoney(1), 0.0);
    EXPECT_EQ(GradeMgr::Instance().CurGrade(), 26);
    EXPECT_EQ(GradeMgr::Instance().CurExp(), 777.125);
    EXPECT_EQ(MapMgr::Instance().CurrentMapId(), 1);
    EXPECT_EQ(MapMgr::Instance().GetMapDataByMapId(0)->State(), MapState::Unlock);
    EXPECT_EQ(MapMgr::Instance().GetMapDataByMapId(1)->State(), MapState::InUse);
    EXPECT_EQ(MapMgr::Instance().GetMapDataByMapId(2)->State(), MapState::Lock);
    const Datas& restored = DataMgr::Instance().GetDatasFromScene(0);
    EXPECT_EQ(restored.ticketData->Level(), 1);
    EXPECT_EQ(restored.liftData->Level(), 2);
    EXPECT_EQ(restored.customersData->Level(), 5);
    EXPECT_EQ(restored.customersData->BigLevel(), 1);
    // The current world is 1 by now, where nothing was bought; the levels of world 0 must not show
    // through.
    EXPECT_EQ(DataMgr::Instance().GetCurrentDatas().ticketData->Level(), 0);
    EXPECT_EQ(OrnamentsMgr::Instance().GetOrnamentDataByName(0, "3")->level(), 1);
    EXPECT_EQ(OrnamentsMgr::Instance().GetOrnamentDataByName(0, "0")->level(), 0);
    EXPECT_EQ(FacilityMgr::Instance().GetFacilityDataByName(0, "Queue")->level(), 1);

    // The keys themselves carry the names other tools rely on.
    EXPECT_EQ(LocalSave::GetInt("Price_Level0", -1), 1);
    // The key ends in the world number. The default of -1 is no valid level, so a missing key
    // cannot pass as a stored one.
    EXPECT_EQ(LocalSave::GetInt("Speed_Level0", -1), 2);
    EXPECT_EQ(LocalSave::GetInt("Seat_Data_Level0", -1), 5);
    // The ornament is looked up as "3" but stored under its name, between the prefix and the world
    // number.
    EXPECT_EQ(LocalSave::GetInt("Fish_LevelPool Decoration0", -1), 1);
    EXPECT_EQ(LocalSave::GetInt("Fish_LevelQueue0", -1), 1);
    EXPECT_EQ(LocalSave::GetInt("Grade", -1), 26);
    EXPECT_EQ(LocalSave::GetDouble("Cur_Exp", -1.0), 777.125);
    EXPECT_EQ(LocalSave::GetDouble("Gold", -1.0), gold);
    EXPECT_EQ(LocalSave::GetDouble("DiamondKey", -1.0), 32.5);
    EXPECT_EQ(LocalSave::GetDouble("goldCacheKey0", -1.0), 123.25);
    EXPECT_EQ(LocalSave::GetInt("Map_Index", -1), 1);
    EXPECT_EQ(LocalSave::GetInt("UnLockStationId0", -1), 1);
    // The stored number is the state: 1 for the unlocked world 0, and 0 for world 1, which is in
    // use.
    EXPECT_EQ(LocalSave::GetInt("UnLockStationId1", -1), 0);
}

}  // namespace
}  // namespace sp
