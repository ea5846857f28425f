// Checks the shipped park scene data against what the park, ornament and facility code look up,
// the roles of the way points of its paths, and its framing by the park camera of a phone screen.

#include "support/FreshRunTest.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/NodeTemplate.h"
#include "platform/assets/Resources.h"
#include "platform/log/Log.h"
#include "platform/look/Camera.h"
#include "platform/look/LookComponents.h"
#include "platform/look/Raycast.h"
#include "platform/motion/PathRegistry.h"
#include "platform/math/Vec3.h"
#include "platform/scene/Node.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace sp {
namespace {

constexpr int WORLD_COUNT = 7;
// World indices start at 0, so this is the node named Park2. It has its own set of slide paths and
// is exempt from the water checks.
constexpr int ZIPLINE_WORLD = 1;
constexpr int CHAIR_COUNT = 7;
constexpr int CHAIR_MODELS = 4;  // 24 seats over 7 chairs puts at most 4 on one chair
constexpr int SLIDE_MODELS = 20;
constexpr int SKINS = 4;
// The queue paths need one way point more than this.
constexpr int LONGEST_QUEUE = 11;
// This and the next constant index the way points of LiftPath: boarding at 0, unloading at 13.
constexpr int LIFT_BOTTOM = 0;
constexpr int LIFT_TOP = 13;

const Vec3 SPAWN{-17, 0, -90};
// Where the lift unloads and the slides begin; the path tests measure their distances from here.
const Vec3 STATION{-16.98f, 19.5f, 11.95f};
// A visitor counts toward the queues from its spawn: the walk from the screen's edge to the back
// place of its queue stays short (4 s at the walking speed of 6).
constexpr float LONGEST_WALK_IN = 24;

// The park camera on a phone-shaped (9:16) screen.
const Vec3 CAMERA_POSITION{30.6f, 53.04f, -71.61f};
// Degrees: x tilts the view down, y turns it towards negative x, z would roll it.
const Vec3 CAMERA_EULER{32.031f, -25.466f, 0};
// Measured from the bottom to the top of the screen; the width follows from the aspect.
constexpr float CAMERA_FIELD_OF_VIEW = 47;
constexpr float SCREEN_ASPECT = 9.0f / 16.0f;

// Every component type the scene files and templates name (the list in resources/scene/README.md).
const std::vector<std::string> COMPONENT_TYPES = {
    "Animator", "BoxCollider", "Camera",   "CameraFitProxy", "CustomerView", "EffectMgr", "Image", "Light",
    "LiftMgr",  "MeshRenderer", "ParkMgr", "ParticleEffect", "PathFollower", "RingView",  "Text",
};

// Ornament names per world, slots "0" to "3".
const std::vector<std::vector<std::string>> ORNAMENTS = {
    {"Tree", "Star", "Balloon", "Pool Decoration"},     {"Tree", "Flag", "Flower", "Pool Decoration"},
    {"Tree", "Snowflake", "Candy", "Pool Decoration"},  {"Star", "Balloon", "Flag", "Pool Decoration"},
    {"Tree", "Floral", "Mushroom", "Pool Decoration"},  {"Tree", "Flag", "Cog", "Pool Decoration"},
    {"Tree", "Horseshoes", "Light", "Pool Decoration"},
};

// Stands in for every registered type and keeps what the file gave it.
class RecordedComponent : public Component {
public:
    RecordedComponent(std::string type, nlohmann::json fields) : type(std::move(type)), fields(std::move(fields)) {}
    std::string type;
    nlohmann::json fields;
};

// Returns the first match on this node alone, without looking at its children. The node must not
// be null.
const RecordedComponent* FindComponent(const Node* node, std::string_view type) {
    for (const auto& c : node->Components())
        if (auto* r = dynamic_cast<const RecordedComponent*>(c.get()); r && r->type == type) return r;
    return nullptr;
}

// Counts nodes, the starting one included, that carry the type; a node with two such components
// counts once.
int CountComponentsBelow(const Node* node, std::string_view type) {
    int count = FindComponent(node, type) ? 1 : 0;
    for (const auto& child : node->Children()) count += CountComponentsBelow(child.get(), type);
    return count;
}

// Searches depth first and leaves out the starting node. The whole subtree of one child is
// searched before its next sibling, so with duplicate names a deep match under an earlier child
// wins.
const Node* FindDescendant(const Node* node, std::string_view name) {
    for (const auto& child : node->Children()) {
        if (child->Name() == name) return child.get();
        if (const Node* found = FindDescendant(child.get(), name)) return found;
    }
    return nullptr;
}

// Appends parents before their children and keeps what the list already holds.
void CollectNodes(const Node* node, std::vector<const Node*>& out) {
    out.push_back(node);
    for (const auto& child : node->Children()) CollectNodes(child.get(), out);
}

// Turns a 0-based world into the 1-based number used in node names: "Park{n}/park{n}/pool" for
// world 2 becomes "Park3/park3/pool". The loop ends because the inserted digits never contain the
// placeholder.
std::string Fill(std::string pattern, int world) {
    const std::string n = std::to_string(world + 1);
    for (auto at = pattern.find("{n}"); at != std::string::npos; at = pattern.find("{n}")) pattern.replace(at, 3, n);
    return pattern;
}

// Perspective of the park camera, worked out from its placement alone.
struct View {
    // The camera's unit axes in world space. The tangents below give half the visible height and
    // width per unit of depth.
    Vec3 right, up, forward;
    float tanHalfHeight, tanHalfWidth;

    View() {
        const float rad = std::numbers::pi_v<float> / 180;
        const float x = CAMERA_EULER.x * rad, y = CAMERA_EULER.y * rad;
        // Euler angles turn about z, then x, then y; the roll is 0 here.
        auto turn = [&](Vec3 v) {
            // Tilt first, then turn. The forward axis (0, 0, 1) becomes about (0, -0.53, 0.85)
            // after the tilt and (-0.36, -0.53, 0.77) after the turn, so the camera looks down
            // across the park.
            v = {v.x, v.y * std::cos(x) - v.z * std::sin(x), v.y * std::sin(x) + v.z * std::cos(x)};
            return Vec3{v.x * std::cos(y) + v.z * std::sin(y), v.y, -v.x * std::sin(y) + v.z * std::cos(y)};
        };
        right = turn({1, 0, 0});
        up = turn({0, 1, 0});
        forward = turn({0, 0, 1});
        // Half of 47 degrees gives about 0.435, and the 9:16 aspect makes the width about 0.245.
        // At a depth of 100 the screen therefore spans 43.5 units up and down and 24.5 to each
        // side of its centre.
        tanHalfHeight = std::tan(CAMERA_FIELD_OF_VIEW / 2 * rad);
        tanHalfWidth = tanHalfHeight * SCREEN_ASPECT;
    }
    // -1..1 across the screen on both axes when visible.
    bool OnScreen(const Vec3& p) const {
        const Vec3 d = p - CAMERA_POSITION;
        const float depth = Vec3::Dot(d, forward);
        // Rejects points behind or almost at the camera before the divisions below: a depth of
        // zero cannot be divided by, and a negative one would mirror the point onto the screen.
        // Points exactly on the screen's edge count as visible.
        if (depth <= 0.3f) return false;
        return std::abs(Vec3::Dot(d, right) / depth / tanHalfWidth) <= 1 &&
               std::abs(Vec3::Dot(d, up) / depth / tanHalfHeight) <= 1;
    }
    // No part of a visitor standing at the point shows: its feet, its head (drawn larger than
    // life, 4.5 units up) and its sides.
    bool HidesVisitorAt(const Vec3& feet) const {
        // Samples nine points, three across in the camera's right direction and three up in world
        // height. A single visible one is enough to return false.
        for (float side : {-1.2f, 0.0f, 1.2f})
            for (float height : {0.0f, 2.2f, 4.5f})
                if (OnScreen(feet + right * side + Vec3{0, height, 0})) return false;
        return true;
    }
};

float Distance(const Vec3& a, const Vec3& b) { return (a - b).Length(); }

using Paths = std::map<std::string, std::vector<Vec3>, std::less<>>;

// Loads the scene files and the paths anew for each test. The component types are replaced by
// recorders, so the tests can ask which types and fields the data names without running the real
// components.
class ParkSceneDataTest : public FreshRunTest {
protected:
    void SetUp() override {
        FreshRunTest::SetUp();
        // Registration comes before the first Build, because instantiating a template looks its
        // component types up in this registry. The factory keeps its own copy of the type name to
        // label what it creates.
        for (const auto& type : COMPONENT_TYPES)
            registry.Register(type, [type](Node& node, const nlohmann::json& fields) -> Component* {
                return node.AddComponent<RecordedComponent>(type, fields);
            });
        parks = Build("scene/Parks");
        liftMgr = Build("scene/LiftMgr");
        effectMgr = Build("scene/EffectMgr");
        camera = Build("scene/ParkCamera");
        light = Build("scene/ParkLight");
        paths = LoadPaths();
    }
    void TearDown() override {
        // Destroys the nodes before the base fixture is torn down. The raw node pointers of the
        // fixture must not be used after this.
        built.clear();
        FreshRunTest::TearDown();
    }

    // Records a failure and returns null when the asset does not load, but does not stop the test,
    // so callers assert the result before using it. Returned pointers stay valid when more assets
    // are built, since the vector moves the owning pointers and not the nodes.
    Node* Build(const std::string& asset) {
        const auto tmpl = NodeTemplate::Load(asset);
        if (!tmpl) {
            ADD_FAILURE() << asset << " does not load";
            return nullptr;
        }
        built.push_back(tmpl->Instantiate(registry));
        return built.back().get();
    }

    // Reads the JSON directly instead of going through PathRegistry, which gives a second reading
    // to compare the registry's count with. An absent key or malformed text throws. Two entries of
    // the same name would be joined into one list.
    static Paths LoadPaths() {
        Paths out;
        const auto text = Resources::ReadText("scene/ParkPaths.json");
        if (!text) {
            ADD_FAILURE() << "scene/ParkPaths.json is missing";
            return out;
        }
        const nlohmann::json file = nlohmann::json::parse(*text);
        for (const auto& path : file.at("paths")) {
            auto& points = out[path.at("name").get<std::string>()];
            for (const auto& point : path.at("points")) {
                const auto& p = point.at("p");
                points.push_back({p.at(0).get<float>(), p.at(1).get<float>(), p.at(2).get<float>()});
            }
        }
        return out;
    }

    const std::vector<Vec3>& PathOf(const std::string& name) {
        // Static, so that the reference returned for an unknown name stays valid. The list is
        // empty, so callers check the size before indexing.
        static const std::vector<Vec3> none;
        const auto it = paths.find(name);
        if (it == paths.end()) {
            ADD_FAILURE() << "no path " << name;
            return none;
        }
        return it->second;
    }

    // World 1 gives "1Slide1_3" for number 3; every other world gives "0Slide1_3". Numbers start
    // at 1, unlike the child index of a slide model.
    static std::string SlidePath(int world, int number) {
        return fmt::format("{}Slide1_{}", world == ZIPLINE_WORLD ? 1 : 0, number);
    }

    ComponentRegistry registry;
    // Owns every node built during a test; the pointers below merely refer to them.
    std::vector<std::unique_ptr<Node>> built;
    Node* parks = nullptr;
    Node* liftMgr = nullptr;
    Node* effectMgr = nullptr;
    Node* camera = nullptr;
    Node* light = nullptr;
    Paths paths;
};

TEST_F(ParkSceneDataTest, EveryFileNamesOnlyListedComponentTypes) {
    // The fixture built some of these assets before the capture existed, so they are built again
    // here where their log records can be seen. Any record made while they load counts as a
    // failure.
    LogCapture logs;
    for (const char* asset : {"scene/Parks", "scene/LiftMgr", "scene/EffectMgr", "scene/ParkCamera",
                              "scene/ParkLight", "Prefab/Custom", "Prefab/ring", "Prefab/FX/smoke",
                              "Prefab/FX/money", "Prefab/FX/NewOrn", "Prefab/FX/spray_inpool_1", "Prefab/FX/spray_inpool_2",
                              "Prefab/FX/spray_inpool_3", "Prefab/FX/spray_inpool_4"})
        Build(asset);
    for (const auto& record : logs.Records()) ADD_FAILURE() << record.text;
}

TEST_F(ParkSceneDataTest, ParksHoldOneParkPerWorldInWorldOrder) {
    ASSERT_NE(parks, nullptr);
    EXPECT_EQ(parks->Name(), "Parks");
    ASSERT_EQ(parks->ChildCount(), std::size_t{WORLD_COUNT});
    // Other tests take child w as the park of world w, which holds only if the order matches the
    // names.
    for (int w = 0; w < WORLD_COUNT; ++w) EXPECT_EQ(parks->Child(w)->Name(), Fill("Park{n}", w));
}

// Nodes looked up below "Parks" by path in every world, with the component the code reads there.
struct ParkNode {
    // A pattern relative to the "Parks" root, in which each {n} is replaced by the world's number.
    const char* path;
    const char* component;  // "" when only the node is used
};
const ParkNode PARK_NODES[] = {
    {"Park{n}/Lift", ""},
    {"Park{n}/Slide", ""},
    {"Park{n}/park{n}/pool", "MeshRenderer"},
    {"Park{n}/park{n}/moneyup", "Animator"},
    {"Park{n}/park{n}/speedup", "MeshRenderer"},
    {"Park{n}/park{n}/door", "Animator"},
    {"Park{n}/park{n}/slidestation{n}", "Animator"},
    {"Park{n}/park{n}/park", ""},
    {"Park{n}/park{n}/park/pCube78", ""},
    {"Park{n}/park{n}/park/pCube77", ""},
    {"Park{n}/park{n}/park/pCube76", ""},
};

TEST_F(ParkSceneDataTest, EveryWorldHasTheNodesItsCodeLooksUp) {
    ASSERT_NE(parks, nullptr);
    for (int w = 0; w < WORLD_COUNT; ++w) {
        for (const auto& [pattern, component] : PARK_NODES) {
            const std::string path = Fill(pattern, w);
            const Node* node = parks->Find(path);
            // A fatal check, because the component search right after it would dereference a null
            // node.
            ASSERT_NE(node, nullptr) << path;
            // Tests the first character: an empty string means the node's presence is enough.
            if (*component) {
                EXPECT_NE(FindComponent(node, component), nullptr) << path << " has no " << component;
            }
        }
        const Node* park = parks->Child(w);
        for (const char* area : {"ClickArea", "QueueArea", "SlideArea"}) {
            // Tap areas are found by name at any depth, so they may be moved within a park. The
            // ornaments further down are looked up as direct children of the park.
            const Node* node = FindDescendant(park, area);
            ASSERT_NE(node, nullptr) << area << " in world " << w;
            const auto* box = FindComponent(node, "BoxCollider");
            ASSERT_NE(box, nullptr) << area;
            // A collider without an explicit centre and size does not pass, even though the
            // component is there.
            EXPECT_TRUE(box->fields.contains("center") && box->fields.contains("size")) << area;
        }
        for (const auto& name : ORNAMENTS[w]) {
            const Node* node = parks->Find(Fill("Park{n}/", w) + name);
            ASSERT_NE(node, nullptr) << name << " in world " << w;
            EXPECT_EQ(node->ChildCount(), 3u) << name << ": one decoration per level";
        }
    }
}

TEST_F(ParkSceneDataTest, ChairsCarryAModelPerSeatCountWithItsUpgradeEffect) {
    ASSERT_NE(parks, nullptr);
    for (int w = 0; w < WORLD_COUNT; ++w) {
        const Node* lift = parks->Find(Fill("Park{n}/Lift", w));
        ASSERT_NE(lift, nullptr);
        ASSERT_EQ(lift->ChildCount(), std::size_t{CHAIR_COUNT});
        for (const auto& chair : lift->Children()) {
            EXPECT_NE(FindComponent(chair.get(), "PathFollower"), nullptr) << chair->Name();
            // Guards the indexing below as well as the data: model i is taken by position.
            ASSERT_EQ(chair->ChildCount(), std::size_t{CHAIR_MODELS}) << chair->Name();
            for (int i = 0; i < CHAIR_MODELS; ++i) {
                // The effect's number is the seat count, so the model at index 2 must contain
                // Lift3Upgrade. Its depth inside the model does not matter.
                const Node* upgrade = FindDescendant(chair->Child(i), fmt::format("Lift{}Upgrade", i + 1));
                ASSERT_NE(upgrade, nullptr) << chair->Name() << " model " << i;
                EXPECT_NE(FindComponent(upgrade, "ParticleEffect"), nullptr);
            }
        }
    }
}

TEST_F(ParkSceneDataTest, SlideModelsHaveSkinsWaterAndASprayPoint) {
    ASSERT_NE(parks, nullptr);
    for (int w = 0; w < WORLD_COUNT; ++w) {
        const Node* slide = parks->Find(Fill("Park{n}/Slide", w));
        ASSERT_NE(slide, nullptr);
        ASSERT_EQ(slide->ChildCount(), std::size_t{SLIDE_MODELS}) << "world " << w;
        for (int j = 0; j < SLIDE_MODELS; ++j) {
            const Node* model = slide->Child(j);
            const Node* skin = model->Find("skin");
            ASSERT_NE(skin, nullptr) << model->Name();
            EXPECT_GE(skin->ChildCount(), std::size_t{SKINS}) << model->Name();
            // The skins above are required in every world; the water, its name and the spray point
            // are not asked of the zipline world.
            if (w == ZIPLINE_WORLD) continue;
            // The slide water of world w is found as slide{w mod 2 + 1}_{j + 1}.
            const std::string name = fmt::format("slide{}_{}", w % 2 + 1, j + 1);
            EXPECT_EQ(model->Name(), name);
            const Node* water = model->Find("water");
            ASSERT_NE(water, nullptr) << name;
            EXPECT_NE(FindComponent(water, "MeshRenderer"), nullptr) << name;
            // The node itself is enough here, with no component asked for.
            EXPECT_NE(model->Find("speedup"), nullptr) << name;
            const Node* spray = FindDescendant(model, "spray_waterintopool");
            ASSERT_NE(spray, nullptr) << name;
            // Riderless rings fly to the spray point of model p - 1 from where path p meets the water.
            const auto& points = PathOf(SlidePath(w, j + 1));
            // Needed before the subtraction below: sizes are unsigned, so a list shorter than 3
            // would wrap round to a huge index.
            ASSERT_GE(points.size(), 5u);
            // On a path of 8 way points this is index 5. Six worlds are compared with the same set
            // of paths, so their parks must put each spray point at practically the same world
            // position.
            EXPECT_LT(Distance(spray->Position(), points[points.size() - 3]), 0.05f) << name;
        }
    }
}

TEST_F(ParkSceneDataTest, ManagerCameraAndLightNodesExist) {
    ASSERT_NE(liftMgr, nullptr);
    ASSERT_NE(effectMgr, nullptr);
    const std::pair<const char*, const char*> liftNodes[] = {
        {"Queue0/Bg/Filled", "Image"},    {"Queue1/Bg/Filled", "Image"}, {"Queue2/Bg/Filled", "Image"},
        {"Queue0/Bg/Bg (2)", "Image"},    {"Queue1/Bg/Bg (2)", "Image"}, {"Queue2/Bg/Bg (2)", "Image"},
        {"Gate/Bg/Filled", "Image"},      {"Gate/Bg/Bg (2)", "Image"},   {"PersonCount", "Text"},
        {"StationCount", "Text"},
    };
    for (const auto& [path, component] : liftNodes) {
        const Node* node = liftMgr->Find(path);
        ASSERT_NE(node, nullptr) << path;
        EXPECT_NE(FindComponent(node, component), nullptr) << path;
    }
    // Checked first, since the count below starts by reading the node it is given.
    ASSERT_NE(liftMgr->Find("FireWork"), nullptr);
    EXPECT_GT(CountComponentsBelow(liftMgr->Find("FireWork"), "ParticleEffect"), 0);
    for (const char* path : {"liftUpTip", "pieceUpTip", "FX_newUnlock/yellow"}) {
        const Node* node = effectMgr->Find(path);
        ASSERT_NE(node, nullptr) << path;
        EXPECT_GT(CountComponentsBelow(node, "ParticleEffect"), 0) << path;
    }
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->Name(), "Directional Light");
    EXPECT_NE(FindComponent(light, "Light"), nullptr);

    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->Name(), "Main Camera");
    const auto* cam = FindComponent(camera, "Camera");
    ASSERT_NE(cam, nullptr);
    // Ties the shipped camera to the constants View computes with. If the data changed and the
    // constants did not, the visibility tests would judge a different picture.
    EXPECT_FLOAT_EQ(cam->fields.at("fieldOfView").get<float>(), CAMERA_FIELD_OF_VIEW);
    EXPECT_LT(Distance(camera->Position(), CAMERA_POSITION), 1e-3f);
}

TEST_F(ParkSceneDataTest, PooledTemplatesHaveTheChildrenTheirViewsUse) {
    const Node* custom = Build("Prefab/Custom");
    ASSERT_NE(custom, nullptr);
    EXPECT_NE(FindComponent(custom, "CustomerView"), nullptr);
    EXPECT_NE(FindComponent(custom, "Animator"), nullptr);
    const std::pair<const char*, const char*> customNodes[] = {
        {"spray_slide", "ParticleEffect"},
        {"spray_slide_big", "ParticleEffect"},
        {"SpeedUpFx", "ParticleEffect"},
        {"Bip001/Bip001 Pelvis/Group20914", "MeshRenderer"},
        {"Bip001/Bip001 Pelvis/Bip001 Spine/Bip001 L Thigh/Object001", "MeshRenderer"},
        {"Bip001/Bip001 Pelvis/Bip001 Spine/Bip001 R Thigh/Object011", "MeshRenderer"},
        {"Bip001/Bip001 Pelvis/Bip001 Spine/Particles", "ParticleEffect"},
        {"Trail", ""},
    };
    for (const auto& [path, component] : customNodes) {
        const Node* node = custom->Find(path);
        ASSERT_NE(node, nullptr) << path;
        if (*component) {
            EXPECT_NE(FindComponent(node, component), nullptr) << path;
        }
    }
    // The caps hang under the head bone, so they are reached by the full chain of bones; renaming
    // any link of it breaks the lookup.
    const Node* caps = custom->Find(
        "Bip001/Bip001 Pelvis/Bip001 Spine/Bip001 Spine1/Bip001 Spine2/Bip001 Neck/Bip001 Head/Bip001 HeadNub/cap");
    ASSERT_NE(caps, nullptr);
    EXPECT_EQ(caps->ChildCount(), 8u) << "one cap per character";

    const Node* ring = Build("Prefab/ring");
    ASSERT_NE(ring, nullptr);
    EXPECT_NE(FindComponent(ring, "RingView"), nullptr);
    EXPECT_NE(ring->Find("Ring"), nullptr);
    EXPECT_NE(ring->Find("handle"), nullptr);
    // Child 1 is used by position, so at least two children must exist whatever their names.
    EXPECT_GE(ring->ChildCount(), 2u) << "child 1 anchors the zipline smoke";

    for (const char* fx : {"smoke", "money", "NewOrn", "Effect_click", "spray_inpool_1", "spray_inpool_2",
                           "spray_inpool_3", "spray_inpool_4"}) {
        const Node* node = Build(std::string("Prefab/FX/") + fx);
        ASSERT_NE(node, nullptr) << fx;
        EXPECT_NE(FindComponent(node, "ParticleEffect"), nullptr) << fx;
    }
    const Node* money = Build("Prefab/FX/money");
    ASSERT_NE(money, nullptr);
    EXPECT_NE(money->Find("txtCoin"), nullptr);
    EXPECT_NE(money->Find("txtCoin/Canvas/Icon"), nullptr);
    const Node* gift = Build("Prefab/FX/FX_giftBox");
    ASSERT_NE(gift, nullptr);
    ASSERT_NE(gift->Find("Collect"), nullptr);
    EXPECT_NE(FindComponent(gift->Find("Collect"), "ParticleEffect"), nullptr);
}

TEST_F(ParkSceneDataTest, EveryPathExistsWithTheWayPointsItsRolesNeed) {
    struct Need {
        std::string name;
        std::size_t minimum;
    };
    std::vector<Need> needs;
    for (int e = 0; e < 3; ++e) {
        // 11 visitors need 12 way points, because the place at the back of the longest queue is
        // way point 2 and the entry and the tail come before it.
        needs.push_back({fmt::format("Queue{}", e), LONGEST_QUEUE + 1});  // one more than the longest queue
        needs.push_back({fmt::format("Enter{}", e), 2});
    }
    // With 7 chairs, chair 0 starts at index 14, so at least 15 way points are needed.
    needs.push_back({"LiftPath", 2 * CHAIR_COUNT + 1});  // chair 0 starts at way point 2 x chairs
    for (int p = 1; p <= SLIDE_MODELS; ++p)
        for (int w : {0, ZIPLINE_WORLD}) needs.push_back({SlidePath(w, p), 5});  // a start and the four roles
    needs.push_back({"Ring", 18});
    // An absent path fails twice, once in PathOf and once here with a size of 0.
    for (const auto& need : needs) EXPECT_GE(PathOf(need.name).size(), need.minimum) << need.name;
    // Since the needed names are distinct and each was looked up above, equal counts leave no room
    // for extra ones. The total is 48: 3 queues, 3 entries, the lift, 2 sets of 20 slides and the
    // ring.
    EXPECT_EQ(paths.size(), needs.size()) << "no path beyond those the game rides";

    // The registry is shared, so it is emptied to let the count cover this one file.
    PathRegistry::Get().Clear();
    EXPECT_TRUE(PathRegistry::Get().LoadResource("scene/ParkPaths.json"));
    EXPECT_EQ(PathRegistry::Get().Count(), needs.size());
}

TEST_F(ParkSceneDataTest, QueuesRunFromJustOffScreenToTheirOwnWindow) {
    ASSERT_NE(parks, nullptr);
    std::vector<Vec3> covers;
    // The order matters: the position in this list is the number of the queue whose window the
    // cover closes.
    for (const char* cover : {"pCube78", "pCube77", "pCube76"})
        covers.push_back(parks->Find(std::string("Park1/park1/park/") + cover)->Position());
    const auto& lift = PathOf("LiftPath");
    ASSERT_FALSE(lift.empty());
    for (int e = 0; e < 3; ++e) {
        const auto& queue = PathOf(fmt::format("Queue{}", e));
        const auto& enter = PathOf(fmt::format("Enter{}", e));
        ASSERT_FALSE(queue.empty());
        ASSERT_FALSE(enter.empty());
        ASSERT_GT(queue.size(), 2u);
        // Checks a whole visitor instead of the bare point, as a head could show while the feet
        // are still outside the picture.
        EXPECT_TRUE(View().HidesVisitorAt(queue.front())) << "queue " << e << " is entered from off screen";
        // Way point 1 is the tail, way point 2 the back place of the longest queue.
        const float walkIn = Distance(queue[0], queue[1]) + Distance(queue[1], queue[2]);
        EXPECT_LE(walkIn, LONGEST_WALK_IN) << "queue " << e;
        // The window of queue e is the one its cover closes.
        const Vec3 window = queue.back();
        const auto nearest = std::min_element(covers.begin(), covers.end(), [&](const Vec3& a, const Vec3& b) {
            return Distance(a, window) < Distance(b, window);
        });
        // The index of the nearest cover must be the queue's own number, so swapped queue paths
        // fail even when every one of them ends at some window.
        EXPECT_EQ(nearest - covers.begin(), e) << "queue " << e;
        EXPECT_LT(Distance(enter.front(), window), 4.0f) << "enter " << e << " leaves from the window";
        // The entry path has to bridge from the window to the boarding point; a larger gap at
        // either end would show as a jump.
        EXPECT_LT(Distance(enter.back(), lift[LIFT_BOTTOM]), 3.0f) << "enter " << e << " waits at the lift bottom";
    }
}

TEST_F(ParkSceneDataTest, LiftBoardsAtTheBottomAndUnloadsAtTheStation) {
    const auto& lift = PathOf("LiftPath");
    ASSERT_GT(lift.size(), std::size_t{LIFT_TOP});
    // No way point may lie below the boarding point or above the unloading point, which pins both
    // roles to the extremes of the loop.
    for (std::size_t i = 0; i < lift.size(); ++i) {
        EXPECT_GE(lift[i].y, lift[LIFT_BOTTOM].y) << "way point " << i;
        EXPECT_LE(lift[i].y, lift[LIFT_TOP].y) << "way point " << i;
    }
    EXPECT_LT(Distance(lift[LIFT_TOP], STATION), 1.0f);
    EXPECT_LT(lift[LIFT_BOTTOM].y, 2.0f);
    // The loop runs from its last way point to its first, so the two must practically coincide.
    EXPECT_LT(Distance(lift.back(), lift.front()), 0.01f) << "the loop closes without a jump";
}

TEST_F(ParkSceneDataTest, SlidesRunFromTheStationDownIntoThePool) {
    ASSERT_NE(parks, nullptr);
    const Node* pool = parks->Find("Park1/park1/pool");
    ASSERT_NE(pool, nullptr);
    // The pool's local coordinates run from -0.5 to 0.5, and multiplying them by this scale turns
    // them into world units.
    const Vec3 size = pool->LossyScale();
    // Compares x and z and ignores height. The margin is in world units: on a pool 20 wide, a
    // point 10.4 from the middle is inside with a margin of 0.5 and outside with 0.
    auto inPool = [&](const Vec3& p, float grow) {
        const Vec3 local = pool->InverseTransformPoint(p);
        return std::abs(local.x) * size.x <= size.x / 2 + grow && std::abs(local.z) * size.z <= size.z / 2 + grow;
    };
    // Takes the distance to the closest side. It is negative outside the pool and would pass there
    // too, which is why the exit check combines it with inPool.
    auto nearPoolSide = [&](const Vec3& p) {
        const Vec3 local = pool->InverseTransformPoint(p);
        return std::min(size.x / 2 - std::abs(local.x) * size.x, size.z / 2 - std::abs(local.z) * size.z) < 1.0f;
    };
    // Two worlds cover both sets of slide paths, and both are measured against the pool of the
    // first park.
    for (int w : {0, ZIPLINE_WORLD}) {
        for (int p = 1; p <= SLIDE_MODELS; ++p) {
            const std::string name = SlidePath(w, p);
            const auto& pts = PathOf(name);
            ASSERT_GE(pts.size(), 5u) << name;
            // Roles are counted from the end, so a slide may have any number of way points before
            // them. With 8 points the last four roles are indices 4 to 7.
            const std::size_t n = pts.size();
            EXPECT_GE(pts.front().y, 19.0f) << name << " starts at the top";
            EXPECT_LT(Distance(pts.front(), STATION), 6.0f) << name << " starts at the station";
            // Level stretches are allowed, climbing is not.
            for (std::size_t i = 1; i < n; ++i) EXPECT_LE(pts[i].y, pts[i - 1].y) << name << " climbs at " << i;
            // n - 4 leaves the slide above the water, n - 3 is the surface, n - 2 a swim, n - 1 the exit.
            EXPECT_GT(pts[n - 4].y, 0.5f) << name;
            EXPECT_TRUE(inPool(pts[n - 4], 0.5f)) << name << " falls into the pool";
            // From the surface onwards the height has to be zero, not just close to the water, so
            // a swimmer neither sinks nor floats up.
            for (std::size_t i = n - 3; i < n; ++i) EXPECT_FLOAT_EQ(pts[i].y, 0.0f) << name << " way point " << i;
            EXPECT_TRUE(inPool(pts[n - 3], 0) && inPool(pts[n - 2], 0)) << name << " splashes and swims in the pool";
            // The small margin accepts an exit on the very edge, while the second condition
            // demands less than one unit to the nearest side.
            EXPECT_TRUE(inPool(pts[n - 1], 0.1f) && nearPoolSide(pts[n - 1])) << name << " exits at the side";
        }
    }
}

TEST_F(ParkSceneDataTest, TheParkCameraFramesTheParkAndNotTheSpawn) {
    ASSERT_NE(parks, nullptr);
    ASSERT_FALSE(paths.empty());
    const View view;
    // Tests the spawn as a point; the starts of the queue paths are tested for a full visitor
    // elsewhere.
    EXPECT_FALSE(view.OnScreen(SPAWN)) << "a new visitor appears off screen";
    EXPECT_TRUE(view.OnScreen(STATION));
    for (const auto& [name, points] : paths) {
        if (name == "Ring") continue;  // flies over the interface, not through the park
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (name.starts_with("Queue") && i == 0) continue;  // the entry, just off screen
            EXPECT_TRUE(view.OnScreen(points[i])) << name << " way point " << i;
        }
    }
    std::vector<const Node*> nodes;
    // The casts give the list a single element type. A root that failed to load is skipped below
    // because Build has already reported it.
    for (const Node* root : {static_cast<const Node*>(parks), static_cast<const Node*>(liftMgr),
                             static_cast<const Node*>(effectMgr)})
        if (root) CollectNodes(root, nodes);
    // Looks at node origins and not at the extent of their meshes. Nodes in all seven parks are
    // included, so every park has to lie within the same picture.
    for (const Node* node : nodes) EXPECT_TRUE(view.OnScreen(node->Position())) << node->Path();
}

TEST_F(ParkSceneDataTest, ATapOnEachAreaHitsThatArea) {
    // Casting a ray needs working cameras and colliders, which the recorders of the fixture's
    // registry are not, so this test builds a second copy of the scene with its own registry.
    ComponentRegistry look;
    RegisterLookComponents(look);
    // The real look components are registered first and recorders fill the gaps. The check for
    // existing types keeps a recorder from taking the place of a real component.
    for (const auto& type : COMPONENT_TYPES)
        if (!look.Contains(type))
            look.Register(type, [type](Node& node, const nlohmann::json& fields) -> Component* {
                return node.AddComponent<RecordedComponent>(type, fields);
            });
    const auto parkTemplate = NodeTemplate::Load("scene/Parks");
    const auto cameraTemplate = NodeTemplate::Load("scene/ParkCamera");
    ASSERT_TRUE(parkTemplate && cameraTemplate);
    built.push_back(parkTemplate->Instantiate(look));
    // The first child is the park of world 0, the one whose areas are tapped here.
    const Node* park = built.back()->Child(0);
    built.push_back(cameraTemplate->Instantiate(look));
    auto* cam = built.back()->GetComponent<Camera>();
    ASSERT_NE(cam, nullptr);
    // Sets a 9:16 screen in pixels before any point is projected, since both the projection and
    // the ray work in these pixels.
    cam->SetPixelSize(1080, 1920);
    for (const char* area : {"ClickArea", "QueueArea", "SlideArea"}) {
        const Node* node = FindDescendant(park, area);
        ASSERT_NE(node, nullptr) << area;
        // Projects the area's own position and casts a ray back through that pixel. The hit has to
        // carry the area's name, so another collider in front of it would fail the test.
        const Vec3 screen = cam->WorldToScreenPoint(node->Position());
        EXPECT_EQ(Raycast::HitName(*cam, {screen.x, screen.y, 0}), area) << "screen " << screen.x << ", " << screen.y;
    }
}

}  // namespace
}  // namespace sp
