/*
 * Drives a scene-based singleton through creation, discovery, duplication, destruction and
 * registry reset. ParkProbeMgr is the probe: CheckDuplicate() in Awake() decides whether an object
 * wins, and the counters show which copy won and how many ended. Destroying marks an object at
 * once, while a later Frame() takes it out of the scene, so the tests read a losing component
 * before that call and look at the scene after it.
 */
#include "core/SingletonComponent.h"

#include "support/FreshRunTest.h"

#include <gtest/gtest.h>

namespace sp {
namespace {

class ParkProbeMgr : public SingletonComponent<ParkProbeMgr> {
public:
    void Awake() override {
        // A losing copy returns before the counter moves, so its awakened stays 0 while the
        // winner's becomes 1.
        if (!CheckDuplicate()) return;
        ++awakened;
    }
    void OnDestroy() override { ++destroyed; }
    int awakened = 0;
    // Static so that it can still be read once the destroyed component itself is gone.
    inline static int destroyed = 0;
};

class SingletonComponentTest : public FreshRunTest {
protected:
    void SetUp() override {
        FreshRunTest::SetUp();
        // The count belongs to the class, not to an object, so without this reset it would carry
        // over from one test into the next.
        ParkProbeMgr::destroyed = 0;
    }
};

TEST_F(SingletonComponentTest, InstanceMakesANodeNamedAfterTheType) {
    ParkProbeMgr& made = ParkProbeMgr::Instance();
    EXPECT_EQ(&ParkProbeMgr::Instance(), &made);
    EXPECT_EQ(Scene::Get().Find("ParkProbeMgr"), made.GetNode());
    EXPECT_EQ(made.awakened, 1);
    EXPECT_EQ(Scene::Get().Roots().size(), 1u);
}

TEST_F(SingletonComponentTest, InstanceFindsAComponentAlreadyInTheScene) {
    ParkProbeMgr* placed = Scene::Get().CreateRoot("Launch")->AddChild("Mgr")->AddComponent<ParkProbeMgr>();
    EXPECT_EQ(&ParkProbeMgr::Instance(), placed);
    EXPECT_EQ(Scene::Get().Roots().size(), 1u);
}

TEST_F(SingletonComponentTest, SecondNodeWithTheTypeDestroysItselfWithAWarning) {
    LogCapture log;
    ParkProbeMgr* first = Scene::Get().CreateRoot("first")->AddComponent<ParkProbeMgr>();
    Node* secondNode = Scene::Get().CreateRoot("second");
    ParkProbeMgr* second = secondNode->AddComponent<ParkProbeMgr>();

    EXPECT_TRUE(log.Contains(LogLevel::Warning, "has instance destory ParkProbeMgr"));
    EXPECT_EQ(log.Count(LogLevel::Warning, "has instance destory"), 1);
    // The node is already marked here although no frame has passed; Find("second") is checked
    // after Frame().
    EXPECT_TRUE(secondNode->IsDestroyed());
    EXPECT_EQ(second->awakened, 0);
    Frame();
    EXPECT_EQ(Scene::Get().Find("second"), nullptr);
    EXPECT_EQ(&ParkProbeMgr::Instance(), first);
    EXPECT_FALSE(first->IsDestroyed());
    EXPECT_EQ(ParkProbeMgr::destroyed, 1);
}

TEST_F(SingletonComponentTest, DuplicateOnTheWinnersNodeRemovesOnlyItself) {
    LogCapture log;
    Node* node = Scene::Get().CreateRoot("Launch");
    ParkProbeMgr* first = node->AddComponent<ParkProbeMgr>();
    // Here both copies share a node, so destroying the whole node would take the winner with it.
    // The duplicate has to remove just its own component, leaving one.
    node->AddComponent<ParkProbeMgr>();
    Frame();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "has instance destory ParkProbeMgr"));
    EXPECT_FALSE(node->IsDestroyed());
    EXPECT_EQ(node->Components().size(), 1u);
    EXPECT_EQ(&ParkProbeMgr::Instance(), first);
}

TEST_F(SingletonComponentTest, DestroyedInstanceIsReplacedOnNextUse) {
    ParkProbeMgr& old = ParkProbeMgr::Instance();
    old.GetNode()->Destroy();
    Frame();
    EXPECT_FALSE(ParkProbeMgr::Exists());
    EXPECT_EQ(ParkProbeMgr::Instance().awakened, 1);
    EXPECT_TRUE(ParkProbeMgr::Exists());
}

TEST_F(SingletonComponentTest, ResetAllGivesAFreshInstanceEvenWithTheSceneKept) {
    ParkProbeMgr* old = &ParkProbeMgr::Instance();
    SingletonRegistry::ResetAll();
    // No Frame() runs in this test, so the next Instance() call must not settle for the component
    // that has just been marked destroyed.
    EXPECT_TRUE(old->IsDestroyed());
    ParkProbeMgr& fresh = ParkProbeMgr::Instance();
    EXPECT_NE(&fresh, old);
    EXPECT_FALSE(fresh.IsDestroyed());
}

}  // namespace
}  // namespace sp
