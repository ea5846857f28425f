/*
 * Exercises the object pool from template file to clone, through recycling and back out again. The
 * fixture writes a prefab into scratch resources, starts the pool and makes a parent node; the
 * tests then take nodes with Get, return them with Recycle and compare pointers to tell a reused
 * node from a new clone. Parent, active flag and position are checked at each step, because reuse
 * must restore some of them and keep others. The last test covers sprites, which are cached under
 * a different rule for failures than templates.
 */
#include "core/ObjectPool.h"

#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "support/FreshRunTest.h"
#include "support/ScratchResources.h"

#include <gtest/gtest.h>

namespace sp {
namespace {

// The non-zero position lets a test tell placement by the template from a reset to zero, and the
// child shows that the clone brings its subtree along.
constexpr const char* kVisitor = R"({"name": "Visitor", "position": [5, 0, 2], "children": [{"name": "Body"}]})";

class ObjectPoolTest : public FreshRunTest {
protected:
    void SetUp() override {
        res.Write("Prefab/Visitor.json", kVisitor);
        Pool().Init();
        // Park stands away from the origin so that local and world positions under it differ,
        // which the tests of kept positions depend on.
        park = Scene::Get().CreateRoot("Park");
        park->SetLocalPosition({100, 0, 0});
    }

    static ObjectPool& Pool() { return ObjectPool::Instance(); }

    test::ScratchResources res;
    Node* park = nullptr;
};

TEST_F(ObjectPoolTest, InitMakesThePoolNode) {
    ASSERT_TRUE(Pool().GetTrans());
    EXPECT_EQ(Scene::Get().Find("Pool"), Pool().GetTrans());
}

TEST_F(ObjectPoolTest, FirstGetBuildsACloneFromTheTemplate) {
    Node* v = Pool().Get("", "Visitor", park, false);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->Name(), "Visitor(Clone)");
    EXPECT_EQ(v->Parent(), park);
    EXPECT_EQ(v->LocalPosition(), (Vec3{5, 0, 2})) << "placed by the template's local position";
    EXPECT_TRUE(v->ActiveSelf());
    EXPECT_TRUE(v->Find("Body"));

    // With no parent given, the clone goes under the pool's own node. The flag asks for a reset,
    // so the local position is zero and not the template's (5, 0, 2).
    Node* inPool = Pool().Get("", "Visitor", true);
    ASSERT_TRUE(inPool);
    EXPECT_EQ(inPool->Parent(), Pool().GetTrans());
    EXPECT_EQ(inPool->LocalPosition(), Vec3::Zero());
}

TEST_F(ObjectPoolTest, TemplateIsLoadedOncePerName) {
    Pool().Get("", "Visitor", park, false);
    // Nothing has been recycled, so the second Get must build a clone, and with the file gone it
    // can only do so from the template kept in memory.
    std::filesystem::remove(res.Root() / "Prefab/Visitor.json");
    LogCapture log;
    EXPECT_TRUE(Pool().Get("", "Visitor", park, false));
    EXPECT_TRUE(log.Records().empty());
}

TEST_F(ObjectPoolTest, PathIsJoinedToTheTemplateName) {
    res.Write("Prefab/Effects/Splash.json", R"({"name": "Splash"})");
    Node* splash = Pool().Get("Effects", "Splash", park, true);
    ASSERT_TRUE(splash);
    EXPECT_EQ(splash->Name(), "Splash(Clone)");
}

TEST_F(ObjectPoolTest, RecycledObjectsAreHiddenUnderThePoolAndReusedOldestFirst) {
    Node* a = Pool().Get("", "Visitor", park, true);
    Node* b = Pool().Get("", "Visitor", park, true);
    // This is a world position, set before recycling, so it has to survive both the move under the
    // pool node and the later move under Other.
    a->SetPosition({7, 8, 9});
    EXPECT_EQ(Pool().Recycle(a, true), a);
    Pool().Recycle(b, true);

    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_EQ(a->Parent(), Pool().GetTrans());
    EXPECT_EQ(a->Position(), (Vec3{7, 8, 9})) << "keeps its place in the world";

    Node* other = Scene::Get().CreateRoot("Other");
    // The object recycled first comes out first. Passing false for the reset keeps its world
    // position while the parent changes.
    EXPECT_EQ(Pool().Get("", "Visitor", other, false), a);
    EXPECT_EQ(a->Parent(), other);
    EXPECT_TRUE(a->ActiveSelf());
    EXPECT_EQ(a->Position(), (Vec3{7, 8, 9}));
    EXPECT_EQ(Pool().Get("", "Visitor", other, false), b);
    // Both waiting objects have been handed out by now, so this call has to build a new clone.
    Node* c = Pool().Get("", "Visitor", other, false);
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);
}

TEST_F(ObjectPoolTest, RecycleWithoutResetParentStaysUnderItsParent) {
    Node* v = Pool().Get("", "Visitor", park, true);
    Pool().Recycle(v, false);
    EXPECT_EQ(v->Parent(), park);
    EXPECT_FALSE(v->ActiveSelf());
    // Staying under its old parent does not stop an object from waiting in the pool: it is still
    // found and handed out again.
    EXPECT_EQ(Pool().Get("", "Visitor", park, false), v);
}

TEST_F(ObjectPoolTest, IsResetZeroesTheLocalPlaceOfAReusedObject) {
    // The second round starts with the object recycled at the end of the first, so the place and
    // angles are set afresh before each check.
    for (const bool isReset : {true, false}) {
        Node* v = Pool().Get("", "Visitor", park, false);
        v->SetLocalPosition({1, 2, 3});
        v->SetLocalEulerAngles({0, 45, 0});
        Pool().Recycle(v, false);
        ASSERT_EQ(Pool().Get("", "Visitor", park, isReset), v);
        EXPECT_EQ(v->LocalPosition(), isReset ? Vec3::Zero() : (Vec3{1, 2, 3})) << isReset;
        EXPECT_NEAR(v->LocalEulerAngles().y, isReset ? 0 : 45, 1e-3) << isReset;
        Pool().Recycle(v, false);
    }
}

TEST_F(ObjectPoolTest, ObjectsAreFiledUnderTheirCurrentName) {
    Node* v = Pool().Get("", "Visitor", park, true);
    // An object is filed by the name it has when it is recycled, so after this rename a request
    // for Visitor no longer finds it and it stays hidden.
    v->SetName("Renamed");
    Pool().Recycle(v, true);
    EXPECT_NE(Pool().Get("", "Visitor", park, true), v) << "nobody asks for \"Renamed\"";
    EXPECT_FALSE(v->ActiveSelf());
}

TEST_F(ObjectPoolTest, RecyclingTwiceFilesTheObjectOnce) {
    Node* v = Pool().Get("", "Visitor", park, true);
    Pool().Recycle(v, true);
    LogCapture log;
    Pool().Recycle(v, true);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Visitor(Clone) is in the pool already"));
    EXPECT_EQ(Pool().Get("", "Visitor", park, true), v);
    // Had the object been filed twice, this second Get would hand the same node to two users at
    // once.
    EXPECT_NE(Pool().Get("", "Visitor", park, true), v);
}

TEST_F(ObjectPoolTest, RecycleOfNothingDoesNothing) { EXPECT_EQ(Pool().Recycle(nullptr, true), nullptr); }

TEST_F(ObjectPoolTest, MissingTemplateFailsAndIsTriedAgainNextTime) {
    LogCapture log;
    EXPECT_EQ(Pool().Get("", "Ghost", park, true), nullptr);
    EXPECT_EQ(Pool().Get("", "Ghost", park, true), nullptr);
    // One error for each Get shows that a failed load is not remembered, which is why the call
    // succeeds once the file has been written.
    EXPECT_EQ(log.Count(LogLevel::Error, "Failed Load_UIPrefab from Prefab/Ghost"), 2);
    // A failed Get must not leave a half-built node under the parent.
    EXPECT_EQ(park->ChildCount(), 0u);

    res.Write("Prefab/Ghost.json", R"({"name": "Ghost"})");
    EXPECT_TRUE(Pool().Get("", "Ghost", park, true));
}

TEST_F(ObjectPoolTest, ClearForgetsWaitingObjectsButKeepsThemInTheScene) {
    Node* v = Pool().Get("", "Visitor", park, true);
    Pool().Recycle(v, true);
    Pool().Clear();
    // The old object still hangs under the pool node after Clear, but the pool no longer counts it
    // as waiting, so Get builds another.
    EXPECT_NE(Pool().Get("", "Visitor", park, true), v);
    EXPECT_EQ(v->Parent(), Pool().GetTrans());
}

TEST_F(ObjectPoolTest, SpritesAreLoadedOnceAndAMissingOneStaysMissing) {
    res.Write("Atlas/Common/atlas.json", R"({"coin": "🪙"})");
    LogCapture log;
    EXPECT_EQ(ObjectPool::GetSprite("Common", "nope"), nullptr);
    EXPECT_EQ(ObjectPool::GetSprite("Common", "nope"), nullptr);
    // Two requests give only one error: unlike a missing template, a missing sprite is remembered
    // and not looked up again.
    EXPECT_EQ(log.Count(LogLevel::Error, "Load_UISprite: sprite = Atlas/Common/nope, failed!"), 1);

    const Sprite* coin = ObjectPool::GetSprite("Common", "coin");
    ASSERT_TRUE(coin);
    EXPECT_EQ(coin->glyph, "🪙");
    std::filesystem::remove(res.Root() / "Atlas/Common/atlas.json");
    // The same pointer comes back although the atlas file is gone, so callers may go on holding a
    // sprite they were given earlier in the run.
    EXPECT_EQ(ObjectPool::GetSprite("Common", "coin"), coin) << "kept for the run";
}

}  // namespace
}  // namespace sp
