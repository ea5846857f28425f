/*
 * Checks the four ornament slots of each world: their data, their lookups and the decoration nodes
 * they switch on. A slot's level decides how many of its decorations are visible, both at start
 * from the save and after a purchase, when the new one appears with a pooled particle effect. The
 * fixture builds the node tree and the effect prefab before StartEconomy, because the start
 * already looks for the nodes. Levels are stored under keys made from the slot's name and the
 * world number.
 */
#include "economy/OrnamentsMgr.h"

#include "EconomyFixture.h"
#include "core/LocalSave.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/log/Log.h"
#include "platform/look/LookComponents.h"
#include "platform/look/ParticleEffect.h"
#include "platform/scene/Node.h"
#include "support/ScratchResources.h"

#include <fmt/format.h>

namespace sp {
namespace {

using test::EconomyTest;

// Decoration nodes of world 0 and the first slot of world 3, each with three levels.
class OrnamentsMgrTest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        // The prefab below refers to ParticleEffect by type name, so the look components have to
        // be registered before it is loaded.
        RegisterLookComponents(ComponentRegistry::Global());
        resources.Write("Prefab/FX/NewOrn.json", R"({"name": "NewOrn", "components": [{"type": "ParticleEffect"}]})");
        // World n uses the park numbered n + 1: Park1 belongs to world 0 and Park4 to world 3.
        // Child names must match the slot names, as in Parks/Park1/Tree/Tree0.
        Node* parks = Scene::Get().CreateRoot("Parks");
        Node* park1 = parks->AddChild("Park1");
        for (const char* name : {"Tree", "Star", "Balloon", "Pool Decoration"}) AddDecorations(park1, name);
        AddDecorations(parks->AddChild("Park4"), "Star");
    }
    static void AddDecorations(Node* park, const char* name) {
        Node* slot = park->AddChild(name);
        for (int i = 0; i < 3; ++i) {
            Node* decoration = slot->AddChild(fmt::format("{}{}", name, i));
            // Gives every decoration of a slot its own x, and a z other than zero, so an effect
            // left at the origin would be noticed.
            decoration->SetLocalPosition(Vec3(static_cast<float>(i), 0.0f, 5.0f));
        }
    }
    // Returns the children's own active flags in child order. The path must exist, as the result
    // of Find is used unchecked.
    static std::vector<bool> Shown(const char* path) {
        std::vector<bool> shown;
        for (const auto& child : Scene::Get().Find(path)->Children()) shown.push_back(child->ActiveSelf());
        return shown;
    }
    // Looks under the pool's root for the effect instance, which carries the prefab's name plus
    // (Clone).
    static Node* Effect() { return ObjectPool::Instance().GetTrans()->Find("NewOrn(Clone)"); }
    static OrnamentsMgr& Ornaments() { return OrnamentsMgr::Instance(); }

    test::ScratchResources resources;
};

TEST_F(OrnamentsMgrTest, SlotsOfTheFirstWorld) {
    StartEconomy();
    struct Case {
        const char* key;
        const char* name;
        UpgradeType type;
        float earnAtThree;
        // The player level at which the first purchase opens, read before the item's level is
        // raised.
        int firstUnlock;
    };
    // The type follows the slot's position, not its name: the slot named Star has type Flag, and
    // Balloon has type Star. Code that picks by type therefore reaches a node with a different
    // name.
    for (Case c : {Case{"0", "Tree", UpgradeType::Tree, 1.45f, 3}, Case{"1", "Star", UpgradeType::Flag, 1.6f, 4},
                   Case{"2", "Balloon", UpgradeType::Star, 1.75f, 5},
                   Case{"3", "Pool Decoration", UpgradeType::Balloon, 4.0f, 6}}) {
        UpgradeData* item = Ornaments().GetOrnamentDataByName(0, c.key);
        ASSERT_NE(item, nullptr) << c.key;
        EXPECT_EQ(item->name(), c.name);
        EXPECT_EQ(item->Type(), c.type);
        EXPECT_EQ(item->maxLevel(), 3);
        EXPECT_EQ(item->GetUnlockLevel(), c.firstUnlock);
        item->SetLevel(3);
        EXPECT_FLOAT_EQ(item->GetEarn(), c.earnAtThree) << c.key;
    }
    EXPECT_EQ(Ornaments().GetUpgradeCount(0), 4);
    EXPECT_EQ(Ornaments().GetOrnamentDataByName(0, "3")->ImgName(), "Pool Decoration1");
}

TEST_F(OrnamentsMgrTest, NamesFollowTheWorld) {
    StartEconomy();
    UpgradeData* star = Ornaments().GetOrnamentDataByName(3, "0");
    EXPECT_EQ(star->name(), "Star");
    EXPECT_EQ(star->Type(), UpgradeType::Tree);
    // The first slot opens at level 3 in world 0 and 24 levels later per world, so world 3 gives 3
    // + 72 = 75.
    EXPECT_EQ(star->GetUnlockLevel(), 3 + 3 * 24);
    star->SetLevel(2);
    // The key uses the name and the world, not the type: this item has type Tree but is saved
    // under Star3.
    EXPECT_EQ(LocalSave::GetInt("Fish_LevelStar3", 0), 2);
    EXPECT_EQ(Ornaments().GetOrnamentDataByName(6, "2")->ImgName(), "light");
    EXPECT_EQ(Ornaments().GetOrnamentDataByName(1, "1")->Key(), "Fish_LevelFlag1");
}

TEST_F(OrnamentsMgrTest, BadLookupsAreLogged) {
    StartEconomy();
    LogCapture log;
    // Keys run from "0" to "3", so "4" is the first unknown one; the result is null and an error
    // is logged.
    EXPECT_EQ(Ornaments().GetOrnamentDataByName(0, "4"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "can not find this upgrade '4'"));
    EXPECT_EQ(Ornaments().GetOrnamentDataByName(9, "0"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "can not find this mapId '9'"));
}

TEST_F(OrnamentsMgrTest, SlotPositionsFindTheItemsOfTheirKeys) {
    StartEconomy();
    const std::pair<int, const char*> slots[] = {{OrnamentsMgr::SLIDE_SPEED_SLOT, "0"},
                                                 {OrnamentsMgr::LIFT_SPEED_SLOT, "1"},
                                                 {OrnamentsMgr::TICKET_SPEED_SLOT, "2"},
                                                 {OrnamentsMgr::FREQUENCY_SLOT, "3"}};
    for (int world = 0; world < 7; ++world)
        for (const auto& [slot, key] : slots) {
            UpgradeData* item = Ornaments().GetOrnamentDataBySlot(world, slot);
            ASSERT_NE(item, nullptr) << world << " " << key;
            // Both lookups must return the very same object, so a level set through one is seen
            // through the other.
            EXPECT_EQ(item, Ornaments().GetOrnamentDataByName(world, key)) << world << " " << key;
        }
    LogCapture log;
    // SLOT_COUNT is 4, one past the last slot position.
    EXPECT_EQ(Ornaments().GetOrnamentDataBySlot(0, OrnamentsMgr::SLOT_COUNT), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "can not find this upgrade slot '4'"));
    EXPECT_EQ(Ornaments().GetOrnamentDataBySlot(9, 0), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "can not find this mapId '9'"));
}

TEST_F(OrnamentsMgrTest, StartShowsTheDecorationsBoughtSoFar) {
    // Levels have to be in the save before the start, which is when the nodes are switched on or
    // off.
    LocalSave::SetInt("Fish_LevelTree0", 2);
    LocalSave::SetInt("Fish_LevelBalloon0", 3);
    LocalSave::SetInt("Fish_LevelStar3", 1);
    StartEconomy();
    // Level 2 shows the first two decorations, and a slot without a saved level shows none.
    EXPECT_EQ(Shown("Parks/Park1/Tree"), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(Shown("Parks/Park1/Star"), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(Shown("Parks/Park1/Balloon"), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(Shown("Parks/Park4/Star"), (std::vector<bool>{true, false, false}));
    // The number passed is a level counted from 1, so level 2 means the node Tree1.
    EXPECT_EQ(Ornaments().GetTree(0, 2), Scene::Get().Find("Parks/Park1/Tree/Tree1"));
    // These getters go by type, so GetStar finds the Balloon nodes and GetFlag the Star nodes.
    EXPECT_EQ(Ornaments().GetStar(0, 1), Scene::Get().Find("Parks/Park1/Balloon/Balloon0"));
    EXPECT_EQ(Ornaments().GetFlag(0, 3), Scene::Get().Find("Parks/Park1/Star/Star2"));
    // There are three levels, so asking for a fourth gives null.
    EXPECT_EQ(Ornaments().GetBalloon(0, 4), nullptr);
}

TEST_F(OrnamentsMgrTest, PurchasedDecorationAppearsAfterTheWindowCloses) {
    StartEconomy();
    LocalSave::SetInt("Grade", 3);
    GradeMgr::Instance().SetCurGrade(3);
    CurrencyMgr::Instance().SetGold(156002.0);
    UpgradeData* tree = Ornaments().GetOrnamentDataByName(0, "0");
    // Both the level and the gold set above are needed before the purchase is allowed.
    ASSERT_TRUE(tree->CanUpgrade());
    tree->TryUpgrade();
    EXPECT_EQ(tree->level(), 1);

    // The item's level rises at once, but the node waits: still hidden after 3.0 seconds, shown by
    // 3.4.
    RunSeconds(3.0);
    EXPECT_EQ(Shown("Parks/Park1/Tree"), (std::vector<bool>{false, false, false}));
    RunSeconds(0.4);
    EXPECT_EQ(Shown("Parks/Park1/Tree"), (std::vector<bool>{true, false, false}));
    Node* effect = Effect();
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(effect->ActiveSelf());
    const Vec3 at = Scene::Get().Find("Parks/Park1/Tree/Tree0")->Position();
    // The effect must sit at the new decoration; x and z are compared, the height is left open.
    EXPECT_FLOAT_EQ(effect->Position().x, at.x);
    EXPECT_FLOAT_EQ(effect->Position().z, at.z);
    const auto* particles = effect->GetComponent<ParticleEffect>();
    ASSERT_NE(particles, nullptr);
    EXPECT_TRUE(particles->IsPlaying());
    EXPECT_EQ(particles->PlayCount(), 1u);

    // Five seconds after the purchase the effect is inactive again. The node itself must still
    // exist, since the pointer is read once more.
    RunSeconds(1.6);
    EXPECT_FALSE(effect->ActiveSelf());
}

TEST_F(OrnamentsMgrTest, AllUnlockedOnlyWhenEverySlotIsAtItsMaximum) {
    StartEconomy();
    const auto& items = Ornaments().GetUpgradeData(0);
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Asked before each raise, so the answer is checked with zero, one, two and three slots at
        // their maximum.
        EXPECT_FALSE(Ornaments().IsAllUnlock(0)) << i;
        items[i].second->SetLevel(3);
    }
    EXPECT_TRUE(Ornaments().IsAllUnlock(0));
    EXPECT_FALSE(Ornaments().IsAllUnlock(1));
}

TEST_F(OrnamentsMgrTest, HintWhenSomeOrnamentCanBeBought) {
    StartEconomy();
    CurrencyMgr::Instance().SetGold(1e9);
    // Gold is plentiful, but the first ornament opens at level 3, so nothing can be bought yet.
    EXPECT_FALSE(Ornaments().HasSomeUpgrade(0));
    GradeMgr::Instance().SetCurGrade(3);
    EXPECT_TRUE(Ornaments().HasSomeUpgrade(0));
    // The hint looks at one world at a time; what can be bought in world 0 does not count for
    // world 1.
    EXPECT_FALSE(Ornaments().HasSomeUpgrade(1));
}

}  // namespace
}  // namespace sp
