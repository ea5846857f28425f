/*
 * Checks the three upgradable items of a world, lift, ticket and seats, through their shared
 * BaseData interface. A level is read from LocalSave when an item is built, and cost, attribute
 * and progress follow from it; four levels make one big level. TryUpgrade() takes gold from
 * CurrencyMgr, stores the new level and announces it on the bus. Tests of figures build
 * free-standing items with At(), while most upgrade tests use the ones DataMgr holds for the
 * current world.
 */
#include "economy/BaseData.h"

#include "core/LocalSave.h"
#include "economy/CustomersData.h"
#include "economy/LiftData.h"
#include "economy/TicketData.h"
#include "EconomyFixture.h"

#include <memory>

namespace sp {
namespace {

using test::EconomyTest;

enum class Item { Lift, Ticket, Seats };

std::unique_ptr<BaseData> Make(Item item, int world) {
    switch (item) {
        case Item::Lift: return std::make_unique<LiftData>(world);
        case Item::Ticket: return std::make_unique<TicketData>(world);
        case Item::Seats: return std::make_unique<CustomersData>(world);
    }
    // Reached just for a value outside the enum; the three named items return above.
    return nullptr;
}

// The key is the item's prefix followed by the world number, such as Price_Level0 for the ticket
// of world 0.
std::string KeyOf(Item item, int world) {
    const char* prefix = item == Item::Lift     ? LiftData::SPEED_LEVEL
                         : item == Item::Ticket ? TicketData::PRICE_LEVEL
                                                : CustomersData::SEAT_LEVEL;
    return prefix + std::to_string(world);
}

// An item of a world standing at a stored level.
std::unique_ptr<BaseData> At(Item item, int world, int level) {
    // The level is stored before the item is made, because the constructor is what loads it.
    LocalSave::SetInt(KeyOf(item, world), level);
    return Make(item, world);
}

class BaseDataTest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        StartEconomy();
    }
};

TEST_F(BaseDataTest, ItemConstants) {
    struct Case {
        Item item;
        DataType type;
        const char* des;
        int maxLevel;
        float maxAttribute;
    };
    // The limits follow from big levels. The lift has 88 / 4 = 22 of them on a base of 2, which
    // gives 24; the seats have 79 / 4 = 19 on 2, which gives 21. The ticket's 80 / 4 = 20 steps of
    // 0.15 on 1 give 4.
    for (const Case& c : {Case{Item::Lift, DataType::Lifts, "Lift", 88, 24.0f},
                          Case{Item::Ticket, DataType::Price, "Ticket", 80, 1.0f + 0.15f * 20},
                          Case{Item::Seats, DataType::Seats, "Slide Number", 79, 21.0f}}) {
        auto data = Make(c.item, 0);
        EXPECT_EQ(data->GetDataType(), c.type);
        EXPECT_EQ(data->Des(), c.des);
        EXPECT_EQ(data->MaxLevel(), c.maxLevel);
        EXPECT_FLOAT_EQ(data->GetMaxAttribute(), c.maxAttribute) << c.des;
    }
}

TEST_F(BaseDataTest, CostOfTheNextLevel) {
    // Levels 0, 1, 4, max - 8 and max - 1. World 2 carries 10^12 times the single-precision 1.1.
    struct Case {
        Item item;
        int world;
        int level;
        double cost;
    };
    // World 1 costs a million times world 0. In world 2 the factor is not exactly 1.1e12, because
    // 1.1 in single precision is slightly larger: 120 becomes 132000002861022.95 instead of
    // 132000000000000. Changing that constant to double precision would break these rows.
    const Case cases[] = {
        {Item::Ticket, 0, 0, 120.0},
        {Item::Ticket, 0, 1, 1650.0},
        {Item::Ticket, 0, 4, 9840.0},
        {Item::Ticket, 0, 72, 1643880.0},
        {Item::Ticket, 0, 79, 8863155.0},
        {Item::Lift, 0, 0, 80.0},
        {Item::Lift, 0, 1, 1210.0},
        {Item::Lift, 0, 4, 8200.0},
        {Item::Lift, 0, 80, 1986480.0},
        {Item::Lift, 0, 87, 10543455.0},
        {Item::Seats, 0, 0, 60.0},
        {Item::Seats, 0, 1, 990.0},
        {Item::Seats, 0, 4, 7380.0},
        {Item::Seats, 0, 71, 1557090.0},
        {Item::Seats, 0, 78, 8434800.0},
        {Item::Ticket, 1, 0, 120.0e6},
        {Item::Ticket, 1, 79, 8863155.0e6},
        {Item::Lift, 1, 87, 10543455.0e6},
        {Item::Ticket, 2, 0, 132000002861022.95},
        {Item::Ticket, 2, 79, 9.749470711314082e+18},
        {Item::Lift, 2, 1, 1331000028848648.0},
        {Item::Seats, 2, 71, 1.7127990371239186e+18},
    };
    for (const Case& c : cases) {
        auto data = At(c.item, c.world, c.level);
        EXPECT_DOUBLE_EQ(data->GetCost(), c.cost) << KeyOf(c.item, c.world) << " level " << c.level;
    }
}

TEST_F(BaseDataTest, Attributes) {
    struct Case {
        Item item;
        int level;
        float attribute;
    };
    // The lift and seats move with the big level alone: lift level 3 still gives 2 and level 4
    // gives 3, and seats at level 9 are at big level 2, which gives 4. The ticket already changes
    // between levels 0 and 1.
    for (const Case& c : {Case{Item::Ticket, 0, 40.0f}, Case{Item::Ticket, 1, 369.0f}, Case{Item::Ticket, 4, 1452.0f},
                          Case{Item::Ticket, 80, 76920.0f}, Case{Item::Lift, 3, 2.0f}, Case{Item::Lift, 4, 3.0f},
                          Case{Item::Lift, 88, 24.0f}, Case{Item::Seats, 9, 4.0f}}) {
        EXPECT_FLOAT_EQ(At(c.item, 0, c.level)->GetAttribute(), c.attribute) << c.level;
    }
}

TEST_F(BaseDataTest, ProgressTowardTheNextBigLevelIsNeverEmpty) {
    // Progress is the level modulo 4, divided by 4. Levels 0 and 4 would both give 0, so 0.08 is
    // shown instead and the bar keeps a visible start.
    const float expected[] = {0.08f, 0.25f, 0.5f, 0.75f, 0.08f};
    for (int level = 0; level < 5; ++level)
        EXPECT_FLOAT_EQ(At(Item::Lift, 0, level)->GetExp(), expected[level]) << level;
}

TEST_F(BaseDataTest, DescriptionShowsTheLevel) { EXPECT_EQ(At(Item::Seats, 0, 12)->GetAttributeDes(), "Lv 12"); }

TEST_F(BaseDataTest, StoredLevelAboveTheMaximumLoadsAsTheMaximum) {
    struct Case {
        Item item;
        int stored;
        int loaded;
    };
    // Clamping happens on loading: 89 for the lift becomes 88 and its big level 22. The seats row
    // with 79 shows that the maximum itself is kept.
    for (const Case& c : {Case{Item::Ticket, 100, 80}, Case{Item::Lift, 89, 88}, Case{Item::Seats, 79, 79},
                          Case{Item::Seats, 5, 5}}) {
        auto data = At(c.item, 3, c.stored);
        EXPECT_EQ(data->Level(), c.loaded);
        // Integer division, so the big level must be derived from the clamped level and not from
        // the stored one.
        EXPECT_EQ(data->BigLevel(), c.loaded / 4);
    }
}

TEST_F(BaseDataTest, BigLevelIsAnnouncedOnlyWhenItMoves) {
    // Enough gold for all four upgrades, so none of them can be refused for lack of money.
    CurrencyMgr::Instance().SetGold(1e9);
    BaseData* lift = DataMgr::Instance().GetCurrentDatas().liftData;
    BusSpy attribute(SendType::DataInfoAttributeChange);
    BusSpy change(SendType::DataInfoChange);
    for (int level = 1; level <= 3; ++level) {
        lift->TryUpgrade();
        EXPECT_EQ(lift->Level(), level);
        EXPECT_EQ(lift->BigLevel(), 0);
    }
    // Levels 1 to 3 all lie in big level 0, so the attribute message stays silent although three
    // upgrades went through.
    EXPECT_EQ(attribute.Count(), 0u);
    EXPECT_FLOAT_EQ(lift->GetAttribute(), 2.0f);

    lift->TryUpgrade();
    EXPECT_EQ(lift->BigLevel(), 1);
    // The step from 3 to 4 crosses the boundary and sends the message once, carrying the item
    // itself.
    ASSERT_EQ(attribute.Count(), 1u);
    EXPECT_EQ(attribute.Received()[0].Get<BaseData*>(0), lift);
    // The general change message follows each upgrade, so its count is 4 where the attribute
    // message has 1.
    EXPECT_EQ(change.Count(), 4u);
    EXPECT_EQ(change.Received()[3].Get<BaseData*>(0), lift);
    EXPECT_FLOAT_EQ(lift->GetAttribute(), 3.0f);
    EXPECT_FLOAT_EQ(lift->GetExp(), 0.08f);
}

TEST_F(BaseDataTest, UpgradeTakesTheCostAndPersistsTheLevel) {
    CurrencyMgr::Instance().SetGold(2000.0);
    BaseData* ticket = DataMgr::Instance().GetCurrentDatas().ticketData;
    ticket->TryUpgrade();
    EXPECT_EQ(ticket->Level(), 1);
    // The first ticket level costs 120, so 2000 falls to 1880. The cost asked for afterwards is
    // already that of the next level, 1650.
    EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Gold(), 1880.0);
    EXPECT_EQ(LocalSave::GetInt("Price_Level0", -1), 1);
    EXPECT_FLOAT_EQ(ticket->GetAttribute(), 369.0f);
    EXPECT_DOUBLE_EQ(ticket->GetCost(), 1650.0);
}

TEST_F(BaseDataTest, RefusedUpgradesChangeNothing) {
    struct Case {
        const char* why;
        int world;
        int level;
        double gold;
    };
    // Each row has one obstacle. The first is a single coin short of 120; the other two have far
    // more gold than needed, so the maximum level or the foreign world must be what stops the
    // upgrade.
    for (const Case& c : {Case{"not enough gold", 0, 0, 119.0}, Case{"at the maximum", 0, 80, 1e30},
                          Case{"not the current world", 1, 0, 1e30}}) {
        LocalSave::SetInt(KeyOf(Item::Ticket, c.world), c.level);
        // Built directly so that it can belong to world 1 while world 0 is the current one.
        TicketData ticket(c.world);
        CurrencyMgr::Instance().SetGold(c.gold);
        BusSpy change(SendType::DataInfoChange);
        ticket.TryUpgrade();
        EXPECT_EQ(ticket.Level(), c.level) << c.why;
        EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Gold(), c.gold) << c.why;
        // A refusal is silent: without a message, listeners have no reason to redraw.
        EXPECT_EQ(change.Count(), 0u) << c.why;
    }
}

TEST_F(BaseDataTest, CanUpgradeFollowsGoldAndMaximum) {
    BaseData* seats = DataMgr::Instance().GetCurrentDatas().customersData;
    CurrencyMgr::Instance().SetGold(59.0);
    EXPECT_FALSE(seats->CanUpgrade());
    // Exactly the price is enough, so the comparison with the cost of 60 has to include equality.
    CurrencyMgr::Instance().SetGold(60.0);
    EXPECT_TRUE(seats->CanUpgrade());
    EXPECT_FALSE(At(Item::Seats, 0, 79)->CanUpgrade());
    EXPECT_TRUE(At(Item::Seats, 0, 79)->IsMax());
}

}  // namespace
}  // namespace sp
