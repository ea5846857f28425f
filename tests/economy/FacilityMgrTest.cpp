/*
 * Checks the facilities of each world (ticket station, ticket office and queue) and the parts of
 * the park that change with them and with the seats level. SetUp builds a small scene with the
 * node paths that the park code looks up. A test then writes stored levels if it needs them, calls
 * StartEconomy, buys or sends a message, and reads which nodes are shown and which animator
 * trigger was set last. Timed effects are checked by running frames to just before and just after
 * the expected moment. The order matters, since the start reads both the scene and the store.
 */
#include "economy/FacilityMgr.h"

#include "EconomyFixture.h"
#include "core/LocalSave.h"
#include "core/Send.h"
#include "economy/MapMgr.h"
#include "economy/RewardMgr.h"
#include "platform/log/Log.h"
#include "platform/look/Animator.h"
#include "platform/look/Renderer.h"
#include "platform/scene/Node.h"

#include <fmt/format.h>

namespace sp {
namespace {

using test::EconomyTest;

// Four skins per model give the seats level its meaning: level / 4 picks the model and level % 4
// the skin, so levels 0 to 11 cover the three models.
constexpr int MODEL_COUNT = 3;
constexpr int SKIN_COUNT = 4;

// The park parts of worlds 0 and 1 that follow the facilities and the seats item.
class FacilityMgrTest : public EconomyTest {
protected:
    // Tests that reset the process call this again, because the scene has to be rebuilt before the
    // next StartEconomy.
    void SetUp() override {
        EconomyTest::SetUp();
        Node* parks = Scene::Get().CreateRoot("Parks");
        // Park numbers start at 1 and world indexes at 0, so world 0 owns Park1.
        for (int park = 1; park <= 2; ++park) {
            Node* root = parks->AddChild(fmt::format("Park{}", park));
            Node* slides = root->AddChild("Slide");
            for (int j = 0; j < MODEL_COUNT; ++j) {
                Node* model = slides->AddChild(fmt::format("slide{}", j));
                Node* skin = model->AddChild("skin");
                for (int k = 0; k < SKIN_COUNT; ++k)
                    skin->AddChild(fmt::format("skin{}", k))
                        ->AddComponent<MeshRenderer>()
                        ->SetMaterial(fmt::format("Material/slide_skin{}_{}", j, k));
                model->AddChild("pool")->AddChild("spray_waterintopool");
            }
            Node* building = root->AddChild(fmt::format("park{}", park));
            Node* office = building->AddChild("park");
            // These two nodes cover the ticket windows. They start shown, which stands for closed
            // windows.
            office->AddChild("pCube77");
            office->AddChild("pCube76");
            building->AddChild("door")->AddComponent<Animator>();
            Node* station = building->AddChild(fmt::format("slidestation{}", park));
            station->AddComponent<Animator>();
            // Hidden at first, so that a test can tell when a purchase brings it up.
            station->SetActive(false);
        }
    }
    // The path must name an existing node that has an Animator.
    static Animator& AnimatorAt(const std::string& path) { return *Scene::Get().Find(path)->GetComponent<Animator>(); }
    // Takes the park number, which is the world index plus 1, while RequestDoor takes the world
    // index itself.
    static Animator& Door(int park) { return AnimatorAt(fmt::format("Parks/Park{0}/park{0}/door", park)); }
    static void RequestDoor(int world, bool open) { Send::SendMsg(SendType::OpenSlideDoor, {world, open}); }
    // The flashing copies below world 0's slide models, by path.
    static std::vector<std::string> Flashes() {
        std::vector<std::string> found;
        for (int j = 0; j < MODEL_COUNT; ++j) {
            const Node* skins = Scene::Get().Find(fmt::format("Parks/Park1/Slide/slide{}/skin", j));
            // A destroyed copy may still be listed under its parent, so it is skipped; otherwise a
            // finished flash would still be counted.
            for (const auto& child : skins->Children())
                if (!child->IsDestroyed() && child->Name().ends_with("(Clone)")) found.push_back(child->Path());
        }
        return found;
    }
    static FacilityMgr& Facilities() { return FacilityMgr::Instance(); }
    static bool Shown(const std::string& path) { return Scene::Get().Find(path)->ActiveSelf(); }

    // Which models of world 0 are shown, and the shown skin of each (-1 when not exactly one).
    static std::vector<bool> Models() {
        std::vector<bool> shown;
        for (int j = 0; j < MODEL_COUNT; ++j) shown.push_back(Shown(fmt::format("Parks/Park1/Slide/slide{}", j)));
        return shown;
    }
    static int SkinOf(int model) {
        int shown = -1;
        for (int k = 0; k < SKIN_COUNT; ++k) {
            if (!Shown(fmt::format("Parks/Park1/Slide/slide{}/skin/skin{}", model, k))) continue;
            // A second shown skin is an error as much as none, so both give -1 and fail a
            // comparison with a real skin index.
            if (shown != -1) return -1;
            shown = k;
        }
        return shown;
    }
    // The order is the order of opening: the first entry is uncovered at office level 1, the
    // second at level 2.
    static std::vector<bool> Covers(int park) {
        const std::string office = fmt::format("Parks/Park{0}/park{0}/park/", park);
        return {Shown(office + "pCube77"), Shown(office + "pCube76")};
    }
};

TEST_F(FacilityMgrTest, ItemsOfEveryWorld) {
    StartEconomy();
    struct Case {
        const char* key;
        const char* name;
        UpgradeType type;
        int maxLevel;
        int firstUnlock;
        double firstCost;
    };
    for (Case c : {Case{"TicketStation", "Ticket Station", UpgradeType::TicketStation, 10, 3, 64999.99761581421},
                   Case{"TicketOffice", "Ticket Office", UpgradeType::TicketOffice, 2, 8, 371799.9727249151},
                   Case{"Queue", "Queue", UpgradeType::Queue, 5, 3, 181999.99022483837}}) {
        UpgradeData* item = Facilities().GetFacilityDataByName(0, c.key);
        ASSERT_NE(item, nullptr) << c.key;
        EXPECT_EQ(item->name(), c.name);
        EXPECT_EQ(item->ImgName(), c.name);
        EXPECT_EQ(item->Type(), c.type);
        EXPECT_EQ(item->maxLevel(), c.maxLevel);
        EXPECT_EQ(item->GetUnlockLevel(), c.firstUnlock);
        EXPECT_DOUBLE_EQ(item->GetCost(), c.firstCost);
        // Both lookups must return the same object, not equal copies; otherwise a level bought
        // through one would be missed by the other.
        for (int world = 0; world < MapMgr::Instance().GetMapCount(); ++world)
            EXPECT_EQ(Facilities().GetFacilityData(world, c.type), Facilities().GetFacilityDataByName(world, c.key))
                << c.key << " in world " << world;
    }
    const auto& items = Facilities().GetUpgradeData(2);
    ASSERT_EQ(items.size(), 3u);
    // The order of the items is part of the contract, not just their presence.
    EXPECT_EQ(items[0].first, "TicketStation");
    EXPECT_EQ(items[1].first, "TicketOffice");
    EXPECT_EQ(items[2].first, "Queue");
    // The key joins a fixed prefix, the item's name and the world index. Saved levels are found by
    // this text, so changing a part of it would leave them unread.
    EXPECT_EQ(items[2].second->Key(), "Fish_LevelQueue2");
}

TEST_F(FacilityMgrTest, BadLookupsAreLogged) {
    StartEconomy();
    LogCapture log;
    // Lift is a valid upgrade type but not a facility, so both lookups return null. The lookup by
    // type logs the numeric value of the type, 0.
    EXPECT_EQ(Facilities().GetFacilityDataByName(0, "Lift"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "can not find this upgrade 'Lift'"));
    EXPECT_EQ(Facilities().GetFacilityDataByName(7, "Queue"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "can not find this mapId '7'"));
    EXPECT_EQ(Facilities().GetFacilityData(0, UpgradeType::Lift), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "can not find this upgrade of type 0"));
    EXPECT_EQ(Facilities().GetFacilityData(-1, UpgradeType::Queue), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "can not find this mapId '-1'"));
}

TEST_F(FacilityMgrTest, TicketWindowsOpenWithTheOffice) {
    StartEconomy();
    EXPECT_EQ(Covers(1), (std::vector<bool>{true, true}));
    // Player level and gold are raised first, because the office unlocks at level 8 at the
    // earliest and a refused purchase would leave the covers as they are.
    GradeMgr::Instance().SetCurGrade(16);
    CurrencyMgr::Instance().SetGold(1e9);
    UpgradeData* office = Facilities().GetFacilityDataByName(0, "TicketOffice");
    office->TryUpgrade();
    EXPECT_EQ(Covers(1), (std::vector<bool>{false, true}));
    office->TryUpgrade();
    EXPECT_EQ(office->level(), 2);
    EXPECT_EQ(Covers(1), (std::vector<bool>{false, false}));
    // The other park must not react to a purchase made in world 0.
    EXPECT_EQ(Covers(2), (std::vector<bool>{true, true}));
}

TEST_F(FacilityMgrTest, StartShowsTheStoredTicketWindows) {
    // Stored for world 1 before the start, so the change has to appear in Park2 without a
    // purchase. This key contains the display name, with its space.
    LocalSave::SetInt("Fish_LevelTicket Office1", 1);
    StartEconomy();
    EXPECT_EQ(Covers(1), (std::vector<bool>{true, true}));
    EXPECT_EQ(Covers(2), (std::vector<bool>{false, true}));
}

TEST_F(FacilityMgrTest, SlideModelAndSkinFollowTheSeats) {
    // Odd big levels show the new model beside the previous one in its last skin.
    struct Case {
        int level;
        std::vector<bool> models;
        std::vector<int> skins;  // per shown model
    };
    // Level 6 gives model 6 / 4 = 1 and skin 6 % 4 = 2, and because model 1 is odd, model 0 stays
    // beside it in skin 3. Level 8 gives model 2 in skin 0, alone.
    const Case cases[] = {
        {0, {true, false, false}, {0}},     {3, {true, false, false}, {3}},
        {4, {true, true, false}, {3, 0}},   {6, {true, true, false}, {3, 2}},
        {8, {false, false, true}, {0}},     {11, {false, false, true}, {3}},
    };
    for (const Case& c : cases) {
        test::ResetProcess();
        SetUp();
        LocalSave::SetInt("Seat_Data_Level0", c.level);
        StartEconomy();
        EXPECT_EQ(Models(), c.models) << "level " << c.level;
        std::vector<int> skins;
        // Only the models expected to be shown are read, so the list lines up with the skins
        // column of the case.
        for (int j = 0; j < MODEL_COUNT; ++j)
            if (c.models[j]) skins.push_back(SkinOf(j));
        EXPECT_EQ(skins, c.skins) << "level " << c.level;
    }
    // The last case left the seats at level 11, and 11 / 4 = 2.
    EXPECT_EQ(Facilities().GetSlideLevel(0), 2);
}

TEST_F(FacilityMgrTest, BuyingSeatsSwitchesTheSlide) {
    // Level 3 is the last skin of model 0, so the next purchase changes the model and not just the
    // skin.
    LocalSave::SetInt("Seat_Data_Level0", 3);
    StartEconomy();
    CurrencyMgr::Instance().SetGold(1e12);
    BaseData* seats = DataMgr::Instance().GetCurrentDatas().customersData;
    EXPECT_FALSE(Shown("Parks/Park1/park1/slidestation1"));

    seats->TryUpgrade();
    EXPECT_EQ(Models(), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(SkinOf(0), 3);
    EXPECT_EQ(SkinOf(1), 0);
    EXPECT_TRUE(Shown("Parks/Park1/park1/slidestation1"));
    EXPECT_EQ(AnimatorAt("Parks/Park1/park1/slidestation1").CurrentTrigger(), "Show");
    // The station is shown for a short time only and has to be gone again after 0.6 seconds.
    RunSeconds(0.6);
    EXPECT_FALSE(Shown("Parks/Park1/park1/slidestation1"));

    // From 4 to 5 the model stays the same, so the skin changes and the station stays hidden.
    seats->TryUpgrade();
    EXPECT_EQ(SkinOf(1), 1);
    EXPECT_FALSE(Shown("Parks/Park1/park1/slidestation1"));
    // Levels 6, 7 and 8: the last step reaches model 2, which replaces the pair.
    for (int i = 0; i < 3; ++i) seats->TryUpgrade();
    EXPECT_EQ(seats->Level(), 8);
    EXPECT_EQ(Models(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(SkinOf(2), 0);
}

TEST_F(FacilityMgrTest, ABoughtSkinFlashesForAMoment) {
    struct Case {
        int from;
        const char* flash;
    };
    // The flash belongs to the skin that was just bought, one level above the start. From 5 to 6
    // that is model 1, skin 2; from 7 to 8 it is model 2, skin 0.
    const Case cases[] = {
        {3, "Parks/Park1/Slide/slide1/skin/skin0(Clone)"},
        {5, "Parks/Park1/Slide/slide1/skin/skin2(Clone)"},
        {7, "Parks/Park1/Slide/slide2/skin/skin0(Clone)"},
        {8, "Parks/Park1/Slide/slide2/skin/skin1(Clone)"},
    };
    for (const Case& c : cases) {
        test::ResetProcess();
        SetUp();
        LocalSave::SetInt("Seat_Data_Level0", c.from);
        StartEconomy();
        EXPECT_TRUE(Flashes().empty()) << "the start shows the stored skin without a flash";
        CurrencyMgr::Instance().SetGold(1e12);
        DataMgr::Instance().GetCurrentDatas().customersData->TryUpgrade();

        ASSERT_EQ(Flashes(), std::vector<std::string>{c.flash}) << "from level " << c.from;
        Node* flash = Scene::Get().Find(c.flash);
        const std::string flashPath = c.flash;
        // Cutting the suffix off the copy's path gives the path of the skin it was copied from.
        Node* skin = Scene::Get().Find(flashPath.substr(0, flashPath.size() - std::string_view("(Clone)").size()));
        EXPECT_TRUE(flash->ActiveInHierarchy());
        EXPECT_EQ(flash->Position(), skin->Position());
        EXPECT_EQ(flash->GetComponent<Renderer>()->Material(), "Material/highLight");
        // The highlight must be set on the copy alone; on the skin itself it would outlast the
        // flash.
        EXPECT_NE(skin->GetComponent<Renderer>()->Material(), "Material/highLight");
        const auto* animator = flash->GetComponent<Animator>();
        ASSERT_NE(animator, nullptr);
        EXPECT_EQ(animator->Controller(), "Animation/sliderFxAni");
        EXPECT_EQ(animator->CurrentTrigger(), "Show");

        // The copy is still there after 0.5 seconds and gone by 0.7.
        RunSeconds(0.5);
        EXPECT_EQ(Flashes().size(), 1u);
        RunSeconds(0.2);
        EXPECT_TRUE(Flashes().empty()) << "from level " << c.from;
    }
}

TEST_F(FacilityMgrTest, TheDoorOpensAndClosesOnRequest) {
    StartEconomy();
    RequestDoor(0, true);
    EXPECT_EQ(Door(1).CurrentTrigger(), "Open");
    // Closing waits: after 0.4 seconds the door still shows Open, and by 0.6 it has been told to
    // close.
    RequestDoor(0, false);
    RunSeconds(0.4);
    EXPECT_EQ(Door(1).CurrentTrigger(), "Open");
    RunSeconds(0.2);
    EXPECT_EQ(Door(1).CurrentTrigger(), "Close");
    EXPECT_EQ(Door(1).TriggerCount(), 2u);

    // An open within the wait cancels the close.
    RequestDoor(0, false);
    RunSeconds(0.3);
    RequestDoor(0, true);
    RunSeconds(1.0);
    EXPECT_EQ(Door(1).CurrentTrigger(), "Open");
    // Open, Close and Open make three. A fourth would mean that the cancelled close still ran.
    EXPECT_EQ(Door(1).TriggerCount(), 3u);

    // Only the world on screen moves its door.
    RequestDoor(1, true);
    RequestDoor(1, false);
    RunSeconds(1.0);
    EXPECT_EQ(Door(2).TriggerCount(), 0u);
    EXPECT_EQ(Door(1).TriggerCount(), 3u);
}

TEST_F(FacilityMgrTest, TheSpeedBoostClosesTheDoorSooner) {
    StartEconomy();
    // StartEconomy does not include the rewards, so they are initialised here before the boost is
    // granted.
    RewardMgr::Instance().Init();
    RewardMgr::Instance().Reward(RewardType::Speed);
    ASSERT_EQ(RewardMgr::Instance().GetGlobalValue(RewardType::Speed), 2);
    RequestDoor(0, false);
    // With the speed value at 2 the close comes between 0.2 and 0.3 seconds, while the normal wait
    // is longer than 0.4.
    RunSeconds(0.2);
    EXPECT_EQ(Door(1).TriggerCount(), 0u);
    RunSeconds(0.1);
    EXPECT_EQ(Door(1).CurrentTrigger(), "Close");
}

TEST_F(FacilityMgrTest, SprayPointsOfTheSlideModels) {
    StartEconomy();
    EXPECT_EQ(Facilities().GetWaterTrans(0, 1), Scene::Get().Find("Parks/Park1/Slide/slide1/pool/spray_waterintopool"));
    // Index 3 is one past the last model and gives null.
    EXPECT_EQ(Facilities().GetWaterTrans(0, 3), nullptr);
    // The second world's rings do not use them.
    EXPECT_EQ(Facilities().GetWaterTrans(1, 0), nullptr);
}

TEST_F(FacilityMgrTest, AllUnlockedAndHint) {
    StartEconomy();
    CurrencyMgr::Instance().SetGold(1e9);
    // Gold alone is not enough: at player level 1 no item is unlocked yet. Level 3 opens the
    // ticket station and the queue.
    EXPECT_FALSE(Facilities().HasSomeUpgrade(0));
    GradeMgr::Instance().SetCurGrade(3);
    EXPECT_TRUE(Facilities().HasSomeUpgrade(0));
    for (const auto& entry : Facilities().GetUpgradeData(0)) {
        // Checked before each item is raised, so it must be false with none, one and two items at
        // their top level, and true only after the third.
        EXPECT_FALSE(Facilities().IsAllUnlock(0));
        entry.second->SetLevel(entry.second->maxLevel());
    }
    EXPECT_TRUE(Facilities().IsAllUnlock(0));
}

}  // namespace
}  // namespace sp
