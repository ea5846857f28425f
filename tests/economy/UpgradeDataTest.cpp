/*
 * Checks one upgradable item at a time: its price, its level gate, its effect and texts, the
 * purchase and the event it reports. Rules for four items are kept as constants, and Make or At
 * turns one into an item for a world. An item loads its level when it is built, so At plants the
 * level in the store first. Each test then sets grade and gold and looks at the item, the wallet,
 * the store and the messages posted.
 */
#include "economy/UpgradeData.h"

#include "EconomyFixture.h"
#include "core/LocalSave.h"
#include "core/SocialSdkMgr.h"
#include "platform/services/EventJournal.h"

namespace sp {
namespace {

using test::EconomyTest;

// Constructor arguments of the items the game builds.
struct ItemRule {
    const char* name;
    UpgradeType type;
    int maxLevel;
    double baseCost;
    // Effect added by each level: 15 at level 3 gives 45.
    int earn;
    const char* unit;
    int unlockLevel;
    // Player levels between two unlocks: with 3 as the first and 5 here, the tree opens its levels
    // at 3, 8 and 13.
    int levelInternal;
    // Growth of the price with the level; see the cost test for how it enters.
    float levelMul;
};
constexpr ItemRule TREE{"Tree", UpgradeType::Tree, 3, 1.0, 15, "%", 3, 5, 120000.0f};
constexpr ItemRule TICKET_STATION{"Ticket Station", UpgradeType::TicketStation, 10, 25000.0, 1, "", 3, 2, 1.0f};
constexpr ItemRule TICKET_OFFICE{"Ticket Office", UpgradeType::TicketOffice, 2, 220000.0, 1, "", 8, 8, 0.3f};
constexpr ItemRule QUEUE{"Queue", UpgradeType::Queue, 5, 50000.0, 1, "", 3, 4, 1.8f};

std::unique_ptr<UpgradeData> Make(const ItemRule& s, int world) {
    return std::make_unique<UpgradeData>(world, s.maxLevel, s.type, s.name, s.baseCost, s.earn, "Slide Speed +",
                                         s.unit, s.name, s.unlockLevel, s.levelInternal, s.levelMul);
}

// The level must be in the store before the item is built. The key joins the prefix, the item name
// and the world, as in "Fish_LevelTree0".
std::unique_ptr<UpgradeData> At(const ItemRule& s, int world, int level) {
    LocalSave::SetInt(std::string("Fish_Level") + s.name + std::to_string(world), level);
    return Make(s, world);
}

class UpgradeDataTest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        StartEconomy();
    }
    // Sets the grade in the store and in the running manager, so the two agree.
    static void SetGrade(int grade) {
        LocalSave::SetInt("Grade", grade);
        GradeMgr::Instance().SetCurGrade(grade);
    }
};

TEST_F(UpgradeDataTest, CostOfTheNextLevel) {
    // The two level factors are single precision, which the exact figures show.
    struct Case {
        const ItemRule* rule;
        int world;
        int level;
        double cost;
    };
    // In world 0 the figures fit baseCost x (1 + levelMul x n) x (1 + 0.3 x n), where n is the
    // level being bought. Queue at level 1 has n = 2: 50000 x 4.6 x 1.6 = 368000. World 1
    // multiplies the tree's price by a million.
    const Case cases[] = {
        {&TREE, 0, 0, 156001.29427790642},
        {&TREE, 0, 1, 384001.60572206974},
        {&TREE, 0, 2, 684001.9343323708},
        {&TICKET_STATION, 0, 0, 64999.99761581421},
        {&TICKET_STATION, 0, 1, 120000.00178813934},
        {&TICKET_STATION, 0, 9, 1100000.0},
        {&TICKET_OFFICE, 0, 0, 371799.9727249151},
        {&TICKET_OFFICE, 0, 1, 563200.0167846681},
        {&QUEUE, 0, 0, 181999.99022483837},
        {&QUEUE, 0, 1, 367999.9978542327},
        {&QUEUE, 0, 4, 1250000.0},
        {&TREE, 1, 0, 156001.29427790642e6},
        {&TREE, 2, 0, 1.7160142742505776e+17},
        {&TREE, 2, 2, 7.524021440734848e+17},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(At(*c.rule, c.world, c.level)->GetCost(), c.cost)
            << c.rule->name << c.world << " level " << c.level;
}

TEST_F(UpgradeDataTest, UnlockLevelsStepFromTheWorldsBase) {
    struct Case {
        const ItemRule* rule;
        int world;
        std::vector<int> levels;
    };
    // Each world raises the base by 24: the tree starts at 3 in world 0 and at 27 in world 1, the
    // office at 8 + 48 = 56 in world 2.
    for (const Case& c : {Case{&TREE, 0, {3, 8, 13}}, Case{&TREE, 1, {27, 32, 37}},
                          Case{&TICKET_STATION, 0, {3, 5, 7, 9, 11, 13, 15, 17, 19, 21}},
                          Case{&TICKET_OFFICE, 2, {56, 64}}}) {
        for (int level = 0; level < static_cast<int>(c.levels.size()); ++level)
            EXPECT_EQ(At(*c.rule, c.world, level)->GetUnlockLevel(), c.levels[level])
                << c.rule->name << c.world << " level " << level;
        // The loop left the highest level in the store, so this item is not at level 0; its base
        // must still be the first entry.
        EXPECT_EQ(Make(*c.rule, c.world)->BaseUnlockLevel(), c.levels[0]);
    }
}

TEST_F(UpgradeDataTest, EffectAndTexts) {
    auto tree = At(TREE, 0, 3);
    // Three levels of 15 percent make a factor of 1 + 0.45, while the level effect and the text
    // carry the plain 45.
    EXPECT_FLOAT_EQ(tree->GetEarn(), 1.45f);
    EXPECT_EQ(tree->GetLevelEarn(), 45);
    EXPECT_EQ(tree->GetDes(), "Slide Speed +45%");
    EXPECT_EQ(tree->GetLevelDes(), "3/3");
    auto queue = At(QUEUE, 0, 2);
    EXPECT_EQ(queue->GetLevelEarn(), 2);
    EXPECT_EQ(queue->GetDes(), "Slide Speed +2");
}

TEST_F(UpgradeDataTest, StoredLevelAboveTheMaximumIsClampedAndWrittenBack) {
    struct Case {
        int stored;
        int loaded;
    };
    // Values outside 0 to 3 are pulled to the nearer end, 7 to 3 and -4 to 0; values inside stay.
    for (Case c : {Case{7, 3}, Case{3, 3}, Case{2, 2}, Case{-4, 0}}) {
        auto tree = At(TREE, 4, c.stored);
        EXPECT_EQ(tree->level(), c.loaded) << c.stored;
        // The default of -99 matches no expected level, so a missing key would fail.
        EXPECT_EQ(LocalSave::GetInt("Fish_LevelTree4", -99), c.loaded) << c.stored;
    }
}

TEST_F(UpgradeDataTest, LockedByThePlayerLevel) {
    auto tree = Make(TREE, 0);
    SetGrade(2);
    // Gold is plentiful, so the player level alone decides. The same item answers differently
    // after SetGrade, without being rebuilt.
    CurrencyMgr::Instance().SetGold(1e9);
    EXPECT_FALSE(tree->IsUnLocked());
    EXPECT_FALSE(tree->IsBaseUnlock());
    EXPECT_EQ(tree->GetUnlockLevel(), 3);
    EXPECT_FALSE(tree->CanUpgrade());
    SetGrade(3);
    EXPECT_TRUE(tree->IsUnLocked());
    EXPECT_TRUE(tree->CanUpgrade());
}

TEST_F(UpgradeDataTest, PurchaseRaisesTheLevelAndTakesTheGold) {
    auto tree = Make(TREE, 0);
    SetGrade(3);
    // Just above the price of about 156001.29, so some 0.71 gold is left.
    CurrencyMgr::Instance().SetGold(156002.0);
    BusSpy change(SendType::UpgradeDataChange);
    tree->TryUpgrade();
    EXPECT_EQ(tree->level(), 1);
    EXPECT_EQ(LocalSave::GetInt("Fish_LevelTree0", 0), 1);
    EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Gold(), 156002.0 - 156001.29427790642);
    EXPECT_FLOAT_EQ(tree->GetEarn(), 1.15f);
    EXPECT_EQ(tree->GetDes(), "Slide Speed +15%");
    ASSERT_EQ(change.Count(), 1u);
    // The message carries the item itself, so listeners can tell which one changed.
    EXPECT_EQ(change.Received()[0].Get<UpgradeData*>(0), tree.get());
}

TEST_F(UpgradeDataTest, RefusedPurchasesChangeNothing) {
    struct Case {
        const char* why;
        int world;
        int level;
        int grade;
        double gold;
    };
    // Each case fails on one condition and meets the others: 156001 gold is 0.29 short, grade 7 is
    // one below the 8 that level 1 needs, level 3 is the last, and world 1 is not open.
    for (const Case& c : {Case{"not enough gold", 0, 0, 20, 156001.0}, Case{"player level too low", 0, 1, 7, 1e9},
                          Case{"at the maximum", 0, 3, 99, 1e30}, Case{"world still locked", 1, 0, 99, 1e30}}) {
        auto tree = At(TREE, c.world, c.level);
        SetGrade(c.grade);
        CurrencyMgr::Instance().SetGold(c.gold);
        BusSpy change(SendType::UpgradeDataChange);
        EXPECT_FALSE(tree->CanUpgrade()) << c.why;
        tree->TryUpgrade();
        EXPECT_EQ(tree->level(), c.level) << c.why;
        EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Gold(), c.gold) << c.why;
        EXPECT_EQ(change.Count(), 0u) << c.why;
    }
}

TEST_F(UpgradeDataTest, AtTheMaximumTheItemCountsAsUnlocked) {
    SetGrade(1);
    // Grade 1 is far below the office's first unlock at 8, so only the reached maximum can make it
    // count as unlocked. Buying stays impossible.
    auto office = At(TICKET_OFFICE, 0, 2);
    EXPECT_TRUE(office->IsMaxLevel());
    EXPECT_TRUE(office->IsUnLocked());
    EXPECT_FALSE(office->CanUpgrade());
}

}  // namespace
}  // namespace sp

namespace sp {
namespace {

TEST_F(UpgradeDataTest, EachLevelGainedSendsTheItemsPurchaseEvent) {
    EventJournal journal;
    AppEventLog::Set(&journal);
    // The journal is already installed here, so it can receive what the level-ups below send.
    SocialSdkMgr::Instance().Init();
    journal.DeliverEvents();
    struct Case {
        ItemRule rule;
        int world;
        std::string eventName, placement;
    };
    // The placement joins world, item word and new level. The word is not always the lower-case
    // name: the office drops "Ticket", and the station keeps its capitals.
    const std::vector<Case> cases = {
        {TREE, 0, "ornaments_upgrade_purchased", "world_0_tree_1"},
        {{"Flag", UpgradeType::Flag, 3, 1.0, 15, "%", 3, 5, 1.0f}, 2, "ornaments_upgrade_purchased", "world_2_flag_1"},
        {{"Star", UpgradeType::Star, 3, 1.0, 15, "%", 3, 5, 1.0f}, 1, "ornaments_upgrade_purchased", "world_1_star_1"},
        {{"Balloon", UpgradeType::Balloon, 3, 1.0, 15, "%", 3, 5, 1.0f}, 0, "ornaments_upgrade_purchased",
         "world_0_balloon_1"},
        {TICKET_OFFICE, 3, "facilities_upgrade_purchased", "world_3_office_1"},
        {QUEUE, 0, "facilities_upgrade_purchased", "world_0_queue_1"},
        {TICKET_STATION, 6, "facilities_upgrade_purchased", "world_6_TicketStation_1"},
    };
    for (const Case& c : cases) {
        auto item = Make(c.rule, c.world);
        // Called directly, past the checks for gold, grade and open worlds, so worlds 3 and 6 can
        // be used without unlocking them.
        item->LevelUp();
        ASSERT_FALSE(journal.Entries().empty());
        const JournalEntry last = journal.Entries().back();
        EXPECT_EQ(last.name, c.eventName) << c.rule.name;
        EXPECT_EQ(last.params.at("placement"), EventValue{c.placement}) << c.rule.name;
    }
    // A slide has no purchase event, so levelling it must leave the journal at the same length.
    auto slide = Make({"Slide", UpgradeType::Slide, 3, 1.0, 1, "", 1, 1, 1.0f}, 0);
    const auto before = journal.Entries().size();
    slide->LevelUp();
    EXPECT_EQ(journal.Entries().size(), before);
    // The journal is local to this test, so the global pointer is cleared before it goes out of
    // scope.
    AppEventLog::Set(nullptr);
}

}  // namespace
}  // namespace sp
