/*
 * Checks that world transforms, active states, name lookups, component searches and copies of a
 * node tree stay right while the tree changes. A test builds a small tree, changes one node and
 * reads the result back through a descendant, a sibling or a copy. Several read an answer before
 * the change too, or compare a tree that was read with one that was not, since an answer kept from
 * before must not outlive the change. Destroy only marks a node or component, which stays in the
 * tree until the scene is flushed, and loops that reset the scene build new nodes for the next
 * case.
 */
#include "platform/scene/Node.h"

#include "support/FreshRunTest.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace sp {
namespace {

// Compares axis by axis within 0.0001, which leaves room for the rounding of turns and scales.
// Angles are not wrapped, so 0 and 360 degrees count as different. The checks are EXPECT ones, so
// a wrong x does not hide a wrong z.
void ExpectNear(const Vec3& actual, const Vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// Has no state, so the tests tell markers apart by address. It does not override Clone, and for
// that reason is left behind when its node is copied.
struct Marker : Component {};

// Copied with its node; on Awake it notes whether the rest of the copied tree is there already.
struct Tag : Component {
    explicit Tag(int value) : value(value) {}
    // Relies on the node being set before Awake is called.
    void Awake() override { sawChild = GetNode()->ChildCount() > 0; }
    // Passes on the value alone. A copy therefore starts with sawChild false, and only its own
    // Awake can make it true.
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Tag>(value); }
    int value;
    bool sawChild = false;
};

class NodeTest : public FreshRunTest {};

// Scale applies first, then the turn, then the offset. The child's (0, 0, 1) doubles to (0, 0, 2),
// a yaw of 90 degrees turns that to (2, 0, 0), and the parent's place makes it (12, 0, 0).
TEST_F(NodeTest, ChildWorldTransformFollowsParentPositionRotationAndScale) {
    Node* parent = Scene::Get().CreateRoot("park");
    parent->SetLocalPosition({10, 0, 0});
    parent->SetLocalEulerAngles({0, 90, 0});
    parent->SetLocalScale({2, 2, 2});
    Node* child = parent->AddChild("lift");
    child->SetLocalPosition(Vec3::Forward());

    ExpectNear(child->Position(), {12, 0, 0});
    ExpectNear(child->LossyScale(), {2, 2, 2});
    ExpectNear(child->Forward(), Vec3::Right());
    // The way back undoes the steps in reverse: (12, 0, 0) less the offset is (2, 0, 0), turned
    // back (0, 0, 2), halved (0, 0, 1).
    ExpectNear(parent->InverseTransformPoint(child->Position()), Vec3::Forward());
}

TEST_F(NodeTest, SettingWorldPositionUnderARotatedParentRoundTrips) {
    Node* parent = Scene::Get().CreateRoot("park");
    parent->SetLocalPosition({1, 2, 3});
    parent->SetLocalEulerAngles({0, 45, 30});
    Node* child = parent->AddChild("seat");
    // Both setters take world values and must work out local ones by undoing the parent's offset
    // and turn. The rotation is set second and must leave the position as it was.
    child->SetPosition({5, -1, 4});
    child->SetEulerAngles({0, 10, 0});

    ExpectNear(child->Position(), {5, -1, 4});
    ExpectNear(child->EulerAngles(), {0, 10, 0});
}

// Places one child in a single call and its sibling in two calls under the same parent, and
// expects the same local values. The chains mix turned, scaled and plain levels because a plain
// parent can be undone by subtraction while a turned or scaled one cannot.
TEST_F(NodeTest, WorldPlacementThroughPlainAndTurnedParents) {
    struct Level {
        Vec3 position;
        Vec3 euler;
        Vec3 scale;
    };
    struct Case {
        const char* name;
        std::vector<Level> chain;  // from the root down to the parent of the placed node
    };
    const Vec3 one = Vec3::One();
    const Case cases[] = {
        {"plain root", {{{3, 0, -2}, {}, one}}},
        {"turned root", {{{3, 0, -2}, {0, 90, 0}, one}}},
        {"turned and scaled root", {{{3, 1, -2}, {10, 45, 0}, {2, 2, 2}}}},
        {"plain under turned", {{{1, 2, 3}, {0, 45, 30}, one}, {{0, 4, 0}, {}, one}}},
        {"turned under plain", {{{1, 2, 3}, {}, one}, {{0, 4, 0}, {0, -60, 0}, one}, {{5, 0, 0}, {}, {1, 3, 1}}}},
    };
    const Vec3 world{5, -1, 4};
    const Quat rotation = Quat::Euler(0, 10, 20);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* parent = nullptr;
        for (const Level& level : c.chain) {
            // The first level becomes the root and each later one hangs below the last, so parent
            // ends as the deepest node of the chain.
            parent = parent ? parent->AddChild("level") : Scene::Get().CreateRoot("root");
            parent->SetLocalPosition(level.position);
            parent->SetLocalEulerAngles(level.euler);
            parent->SetLocalScale(level.scale);
        }
        Node* both = parent->AddChild("both");
        both->SetPositionAndRotation(world, rotation);
        Node* apart = parent->AddChild("apart");
        apart->SetPosition(world);
        apart->SetRotation(rotation);

        ExpectNear(both->Position(), world);
        // A float acos near 1 resolves only a few hundredths of a degree.
        EXPECT_LT(AngleBetween(both->Rotation(), rotation), 0.1f);
        // Compared with == and not ExpectNear: the combined setter has to give the very result of
        // the two single ones, not merely one close to it.
        EXPECT_EQ(both->LocalPosition(), apart->LocalPosition());
        EXPECT_EQ(both->LocalRotation(), apart->LocalRotation());
        // Frees this case's nodes, so the next one starts with no root left over.
        Scene::Get().Reset();
    }
}

TEST_F(NodeTest, ReparentingKeepsWorldTransformOnlyWhenAsked) {
    Node* a = Scene::Get().CreateRoot("a");
    Node* b = Scene::Get().CreateRoot("b");
    b->SetLocalPosition({0, 5, 0});
    Node* kept = a->AddChild("kept");
    Node* moved = a->AddChild("moved");
    kept->SetLocalPosition({1, 0, 0});
    moved->SetLocalPosition({1, 0, 0});

    // With true the world place is kept and the local one recomputed: under b at height 5, (1, 0,
    // 0) in the world becomes (1, -5, 0) locally.
    kept->SetParent(b, true);
    // With false the local (1, 0, 0) is kept, so the node rises with its new parent to (1, 5, 0).
    moved->SetParent(b, false);

    EXPECT_EQ(kept->Parent(), b);
    ExpectNear(kept->Position(), {1, 0, 0});
    ExpectNear(moved->Position(), {1, 5, 0});
    EXPECT_EQ(a->ChildCount(), 0u);
    // By now kept is a child of b, so this would make b its own ancestor. The tree refuses it with
    // an exception, as a loop would leave walks towards the root without an end.
    EXPECT_THROW(b->SetParent(kept), std::logic_error);
}

// Two copies of park > lift > seat (and a spare root "dock"): one read before a change, one never
// read. After the change both must give the same world transform to the bit.
TEST_F(NodeTest, WorldTransformReadBeforeAChangeMatchesOneNeverRead) {
    struct Tree {
        Node* park;
        Node* lift;
        Node* seat;
        Node* dock;
    };
    // Both trees come from the same calls with the same numbers, so any difference in the results
    // can only stem from the earlier read. Their names are equal too, which is why nodes are
    // reached by the pointers in Tree and not by Find.
    auto build = [] {
        Tree t{};
        t.park = Scene::Get().CreateRoot("park");
        t.park->SetLocalPosition({10, 1, -3});
        t.park->SetLocalEulerAngles({0, 30, 0});
        t.lift = t.park->AddChild("lift");
        t.lift->SetLocalPosition({0, 4, 2});
        t.lift->SetLocalScale({2, 1, 2});
        t.seat = t.lift->AddChild("seat");
        t.seat->SetLocalPosition({1, 0.5f, 0});
        t.seat->SetLocalEulerAngles({0, 0, 15});
        t.dock = Scene::Get().CreateRoot("dock");
        t.dock->SetLocalPosition({-7, 0, 5});
        t.dock->SetLocalEulerAngles({0, -90, 0});
        return t;
    };
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing. The const
        // applies to the Tree alone; the nodes it points to can still be changed.
        void (*change)(const Tree&);
    };
    const Case cases[] = {
        {"root moved", [](const Tree& t) { t.park->SetLocalPosition({2, 0, 0}); }},
        {"root turned", [](const Tree& t) { t.park->SetLocalEulerAngles({0, -45, 10}); }},
        {"middle scaled", [](const Tree& t) { t.lift->SetLocalScale({1, 3, 1}); }},
        {"middle placed in the world", [](const Tree& t) { t.lift->SetPositionAndRotation({1, 2, 3}, Quat::Euler(5, 0, 0)); }},
        {"middle placed by world position", [](const Tree& t) { t.lift->SetPosition({-4, 2, 0}); }},
        {"middle turned by world rotation", [](const Tree& t) { t.lift->SetRotation(Quat::Euler(0, 60, 0)); }},
        {"leaf moved to another root", [](const Tree& t) { t.seat->SetParent(t.dock); }},
        {"middle moved to another root", [](const Tree& t) { t.lift->SetParent(t.dock); }},
        {"middle moved keeping its place", [](const Tree& t) { t.lift->SetParent(t.dock, true); }},
        {"middle made a root", [](const Tree& t) { t.lift->SetParent(nullptr); }},
        {"middle detached and adopted", [](const Tree& t) { t.dock->AdoptChild(t.lift->Detach()); }},
        {"root moved again after the leaf was read",
         [](const Tree& t) {
             t.park->SetLocalPosition({2, 0, 0});
             // Reading between the two moves brings the leaf up to date again, so the second move
             // has to mark it stale once more. The change itself does this read, so here it
             // happens in both trees.
             t.seat->Position();
             t.park->SetLocalPosition({-1, 3, 0});
         }},
        {"root moved after the leaf moved",
         [](const Tree& t) {
             // The leaf is already stale when the root moves. The root's change must still count,
             // even if marking stops at nodes that are stale already.
             t.seat->SetLocalPosition({0, 0, 1});
             t.park->SetLocalPosition({0, 9, 0});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Tree read = build();
        const Tree unread = build();
        // Gives each node an up-to-date answer that the change can make stale. The dock is read as
        // well, since some changes make it the new parent.
        for (Node* n : {read.park, read.lift, read.seat, read.dock}) n->Position();
        c.change(read);
        c.change(unread);
        EXPECT_EQ(read.seat->Position(), unread.seat->Position());
        EXPECT_EQ(read.seat->Rotation(), unread.seat->Rotation());
        EXPECT_EQ(read.seat->LossyScale(), unread.seat->LossyScale());
        EXPECT_EQ(read.lift->Position(), unread.lift->Position());
        // A point off all the axes brings position, rotation and scale together in one result.
        EXPECT_EQ(read.seat->TransformPoint({1, 1, 1}), unread.seat->TransformPoint({1, 1, 1}));
        Scene::Get().Reset();
    }
}

// A parent remembered as neither turned nor scaled places its children by a plain offset; once
// it changes, a child placed again must land where it would under a parent never read.
TEST_F(NodeTest, PlacingUnderAParentThatStoppedBeingPlainMatchesAFreshParent) {
    struct Case {
        const char* name;
        // Takes the turned root as a second argument because two of the changes hang the parent
        // below it; the others ignore it.
        void (*change)(Node* parent, Node* turned);
    };
    const Case cases[] = {
        {"parent moved", [](Node* parent, Node*) { parent->SetLocalPosition({-3, 1, 2}); }},
        {"parent turned", [](Node* parent, Node*) { parent->SetLocalEulerAngles({0, 30, 10}); }},
        {"parent scaled", [](Node* parent, Node*) { parent->SetLocalScale({2, 1, 0.5f}); }},
        {"parent moved under a turned root", [](Node* parent, Node* turned) { parent->SetParent(turned); }},
        {"turned root above it", [](Node* parent, Node* turned) {
             turned->AdoptChild(parent->Detach());
             // Turned only after the adoption, so the change comes from above. The parent's own
             // local values stay plain, yet its children can no longer be placed by a bare offset.
             turned->SetLocalEulerAngles({0, -45, 0});
         }},
    };
    const Vec3 world{5, -1, 4};
    const Quat rotation = Quat::Euler(0, 10, 20);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* turned = Scene::Get().CreateRoot("turned");
        turned->SetLocalEulerAngles({0, 90, 0});
        Node* read = Scene::Get().CreateRoot("read");
        read->SetLocalPosition({1, 2, 3});
        Node* unread = Scene::Get().CreateRoot("unread");
        unread->SetLocalPosition({1, 2, 3});
        Node* readChild = read->AddChild("child");
        Node* unreadChild = unread->AddChild("child");
        // Makes the read parent work out its world placement while it is still plain: the child
        // lands at (5, -1, 4) - (1, 2, 3) = (4, -3, 1). Once the parent has moved to (-3, 1, 2),
        // the same world position must give (8, -2, 2), and an old offset would show.
        readChild->SetPosition(world);
        c.change(read, turned);
        c.change(unread, turned);
        readChild->SetPositionAndRotation(world, rotation);
        unreadChild->SetPositionAndRotation(world, rotation);
        ExpectNear(readChild->Position(), world);
        EXPECT_EQ(readChild->LocalPosition(), unreadChild->LocalPosition());
        EXPECT_EQ(readChild->LocalRotation(), unreadChild->LocalRotation());
        // Places both again through the position setter alone, which must agree about the changed
        // parent just as the combined setter did.
        readChild->SetPosition(-world);
        unreadChild->SetPosition(-world);
        EXPECT_EQ(readChild->LocalPosition(), unreadChild->LocalPosition());
        Scene::Get().Reset();
    }
}

// Reads the seat after each move, so an answer kept from the previous round would fail at once.
// The lift in between is never touched and has to pass the change on.
TEST_F(NodeTest, ChildWorldTransformFollowsEachMoveOfItsParent) {
    Node* park = Scene::Get().CreateRoot("park");
    Node* seat = park->AddChild("lift")->AddChild("seat");
    seat->SetLocalPosition({1, 0, 0});
    for (float x : {0.0f, 5.0f, -2.5f}) {
        park->SetLocalPosition({x, 0, 0});
        ExpectNear(seat->Position(), {x + 1, 0, 0});
    }
    park->SetLocalEulerAngles({0, 90, 0});
    // The park still stands at x -2.5. A yaw of 90 degrees turns the seat's (1, 0, 0) into (0, 0,
    // -1), so the seat swings around the park and is no longer beside it.
    ExpectNear(seat->Position(), {-2.5f, 0, -1});
}

// Each name is looked up among the direct children of the node reached so far. Hence "Text" alone
// finds nothing from the root, and the doubled and trailing slashes in "TopBar//Gold/" are
// skipped. A step takes the first match and does not go back to try a later one.
TEST_F(NodeTest, FindWalksChildNamesAlongThePath) {
    Node* root = Scene::Get().CreateRoot("Canvas");
    Node* bar = root->AddChild("TopBar");
    Node* gold = bar->AddChild("Gold");
    Node* text = gold->AddChild("Text");
    bar->AddChild("Gold")->AddChild("Other");  // a later namesake is not reached

    struct Case {
        const char* path;
        Node* expected;
    };
    const Case cases[] = {
        {"TopBar/Gold/Text", text}, {"TopBar/Gold", gold}, {"TopBar//Gold/", gold}, {"", root},
        {"TopBar/Gold/Other", nullptr}, {"TopBar/Silver", nullptr}, {"Text", nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(root->Find(c.path), c.expected) << c.path;
    // From the scene the path begins with the root's own name, whereas from a node it begins below
    // that node. Path gives the scene form, so its result can be passed to the scene's Find.
    EXPECT_EQ(Scene::Get().Find("Canvas/TopBar/Gold/Text"), text);
    EXPECT_EQ(text->Path(), "Canvas/TopBar/Gold/Text");
}

TEST_F(NodeTest, DestroyedNodeIsNotFoundEvenBeforeItIsRemoved) {
    Node* root = Scene::Get().CreateRoot("root");
    Node* first = root->AddChild("item");
    Node* second = root->AddChild("item");
    first->Destroy();
    EXPECT_EQ(root->Find("item"), second);
    // The marked node still counts until the flush, so code that walks children by index can meet
    // nodes that Find passes over.
    EXPECT_EQ(root->ChildCount(), 2u);
    Scene::Get().FlushDestroyed();
    EXPECT_EQ(root->ChildCount(), 1u);
}

TEST_F(NodeTest, ActiveInHierarchyNeedsEveryAncestorActive) {
    Node* root = Scene::Get().CreateRoot("root");
    Node* mid = root->AddChild("mid");
    Node* leaf = mid->AddChild("leaf");

    struct Case {
        bool root, mid, leaf, expected;
    };
    const Case cases[] = {
        {true, true, true, true}, {false, true, true, false}, {true, false, true, false}, {true, true, false, false},
    };
    // The same three nodes serve all the cases, so each round sets every flag and takes nothing
    // over from the round before.
    for (const Case& c : cases) {
        root->SetActive(c.root);
        mid->SetActive(c.mid);
        leaf->SetActive(c.leaf);
        EXPECT_EQ(leaf->ActiveInHierarchy(), c.expected) << c.root << c.mid << c.leaf;
        // A node's own flag must not be altered by an inactive ancestor, or it could not come back
        // as it was when the ancestor is switched on.
        EXPECT_EQ(leaf->ActiveSelf(), c.leaf);
    }
}

// The answer is kept between changes, so every kind of change must reach the whole branch.
TEST_F(NodeTest, ActiveInHierarchyFollowsMovesAndDestruction) {
    Node* off = Scene::Get().CreateRoot("off");
    off->SetActive(false);
    Node* on = Scene::Get().CreateRoot("on");
    Node* branch = on->AddChild("branch");
    Node* leaf = branch->AddChild("leaf");

    // The leaf is never changed itself in this test. Its state has to follow from what happens to
    // the nodes above it, two levels up in this step.
    branch->SetParent(off, false);
    EXPECT_FALSE(leaf->ActiveInHierarchy()) << "moved under an inactive root";
    off->SetActive(true);
    EXPECT_TRUE(leaf->ActiveInHierarchy()) << "its new root turned on";
    off->SetActive(false);
    branch->SetParent(nullptr, false);
    EXPECT_TRUE(leaf->ActiveInHierarchy()) << "moved out to be a root of its own";
    // The copy belongs to a temporary that lives until the end of this statement, long enough for
    // the lookup and the check.
    EXPECT_TRUE(branch->Clone()->Find("leaf")->ActiveInHierarchy());
    branch->Destroy();
    // No flush has run, so the leaf still exists and can be asked. It must count as inactive from
    // the moment its branch is marked.
    EXPECT_FALSE(leaf->ActiveInHierarchy()) << "destroyed with its branch";
}

TEST_F(NodeTest, ComponentSearchesSkipInactiveBranchesUnlessAsked) {
    Node* root = Scene::Get().CreateRoot("root");
    Node* hidden = root->AddChild("hidden");
    Node* leaf = hidden->AddChild("leaf");
    Marker* marker = leaf->AddComponent<Marker>();
    hidden->SetActive(false);

    // The leaf's own flag is on. It is skipped because of the hidden node between it and the root.
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(true), marker);
    // Searched from below the inactive node, too.
    EXPECT_EQ(leaf->GetComponentInChildren<Marker>(), nullptr);
    EXPECT_TRUE(leaf->GetComponentsInChildren<Marker>().empty());
    EXPECT_EQ(leaf->GetComponentsInChildren<Marker>(true).size(), 1u);
}

// The order is a node's own components as they were added, then its children in sibling order,
// each with its whole branch. That puts inHidden between top and first once inactive nodes are
// included.
TEST_F(NodeTest, VisitingComponentsInChildrenMeetsWhatTheListHoldsInItsOrder) {
    Node* root = Scene::Get().CreateRoot("root");
    Marker* top = root->AddComponent<Marker>();
    Node* hidden = root->AddChild("hidden");
    Marker* inHidden = hidden->AddChild("leaf")->AddComponent<Marker>();
    hidden->SetActive(false);
    Node* shown = root->AddChild("shown");
    Marker* first = shown->AddComponent<Marker>();
    Marker* second = shown->AddComponent<Marker>();
    // Marked but not flushed, so it is still attached. Both the visit and the list must leave it
    // out, even when inactive nodes are asked for.
    shown->AddComponent<Marker>()->Destroy();
    struct Case {
        Node* from;
        bool includeInactive;
        std::vector<Marker*> expected;
    };
    const Case cases[] = {{root, false, {top, first, second}},
                          {root, true, {top, inHidden, first, second}},
                          {hidden, false, {}},
                          {hidden, true, {inHidden}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from->Name() + (c.includeInactive ? " with inactive" : ""));
        std::vector<Marker*> visited;
        c.from->ForEachComponentInChildren<Marker>(c.includeInactive, [&](Marker* m) { visited.push_back(m); });
        EXPECT_EQ(visited, c.expected);
        EXPECT_EQ(visited, c.from->GetComponentsInChildren<Marker>(c.includeInactive));
    }
}

TEST_F(NodeTest, SiblingIndexReordersChildren) {
    Node* root = Scene::Get().CreateRoot("root");
    Node* a = root->AddChild("a");
    Node* b = root->AddChild("b");
    Node* c = root->AddChild("c");
    // Starting from a, b, c, this gives b, c, a, and the next call c, b, a.
    a->SetAsLastSibling();
    c->SetAsFirstSibling();
    EXPECT_EQ(root->Child(0), c);
    EXPECT_EQ(root->Child(1), b);
    EXPECT_EQ(root->Child(2), a);
    EXPECT_EQ(a->SiblingIndex(), 2);
}

// Takes out the first, a middle and the last child, as the gap has to be closed differently in
// each case without swapping the others.
TEST_F(NodeTest, DetachingAChildKeepsItsSiblingsInOrder) {
    struct Case {
        std::size_t leaving;
        std::vector<std::string> remaining;
    };
    const std::vector<Case> cases = {
        {0, {"b", "c", "d"}},
        {2, {"a", "b", "d"}},
        {3, {"a", "b", "c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.leaving);
        Node* root = Scene::Get().CreateRoot("root");
        for (const char* name : {"a", "b", "c", "d"}) root->AddChild(name);
        Node* leaving = root->Child(c.leaving);
        // Ownership passes to the caller, and the node itself is neither copied nor moved in
        // memory, so the earlier pointer stays good while detached lives.
        std::unique_ptr<Node> detached = leaving->Detach();
        ASSERT_EQ(detached.get(), leaving);
        EXPECT_EQ(leaving->Parent(), nullptr);
        std::vector<std::string> remaining;
        for (std::size_t i = 0; i < root->ChildCount(); ++i) remaining.push_back(std::string(root->Child(i)->Name()));
        EXPECT_EQ(remaining, c.remaining);
        root->Destroy();
    }
}

TEST_F(NodeTest, CloneCopiesTheLiveTreeAndTheCopyableComponents) {
    Node* slide = Scene::Get().CreateRoot("park")->AddChild("slide");
    slide->SetLocalPosition({1, 2, 3});
    slide->SetLocalEulerAngles({0, 30, 0});
    slide->SetLocalScale({2, 2, 2});
    // Added before the slide has any child and switched off, so the copy can be checked for both
    // the enabled flag and the moment of its Awake.
    slide->AddComponent<Tag>(7)->SetEnabled(false);
    slide->AddComponent<Marker>();
    Node* skin = slide->AddChild("skin");
    skin->SetActive(false);
    skin->AddChild("skin0")->AddComponent<Tag>(3);
    // Only marked, so the slide still has two children when it is copied; the copy must take just
    // the live one.
    slide->AddChild("gone")->Destroy();

    const std::unique_ptr<Node> copy = slide->Clone();

    EXPECT_EQ(copy->Name(), "slide");
    EXPECT_EQ(copy->Parent(), nullptr);
    EXPECT_EQ(copy->LocalPosition(), slide->LocalPosition());
    ExpectNear(copy->LocalEulerAngles(), {0, 30, 0});
    EXPECT_EQ(copy->LocalScale(), (Vec3{2, 2, 2}));
    ASSERT_EQ(copy->ChildCount(), 1u);
    EXPECT_FALSE(copy->Child(0)->ActiveSelf());
    EXPECT_EQ(copy->GetComponent<Marker>(), nullptr);
    const Tag* tag = copy->GetComponent<Tag>();
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->value, 7);
    // Tag's Clone does not carry the enabled flag, so copying the node has to.
    EXPECT_FALSE(tag->Enabled());
    // True only if the copy's children were in place before its components got Awake.
    EXPECT_TRUE(tag->sawChild);
    const Tag* deep = copy->Find("skin/skin0")->GetComponent<Tag>();
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(deep->value, 3);
    // The original is untouched.
    EXPECT_EQ(slide->ChildCount(), 2u);
    // The copy must take new components and not rebind the old ones, so the original's tag still
    // names the original's node.
    EXPECT_EQ(slide->Find("skin/skin0")->GetComponent<Tag>()->GetNode(), slide->Find("skin/skin0"));
}

}  // namespace
}  // namespace sp
