#include "platform/assets/NodeTemplate.h"

#include "platform/log/Log.h"
#include "support/FreshRunTest.h"
#include "support/ScratchResources.h"

#include <gtest/gtest.h>

namespace sp {
namespace {

struct Spinner : Component {
    float speed = 0;
    std::string label;
};

struct Marker : Component {};

constexpr const char* kRing = R"({
  "name": "Ring",
  "position": [1, 2, 3],
  "rotation": [0, 90, 0],
  "scale": [2, 2, 2],
  "components": [{"type": "Spinner", "speed": 4.5, "label": "fast"}],
  "children": [
    {"name": "Body", "active": false, "position": [0, 1, 0], "components": [{"type": "Marker"}],
     "children": [{"name": "Glow"}]},
    {"name": "Shadow"}
  ]
})";

class NodeTemplateTest : public FreshRunTest {
protected:
    void SetUp() override {
        registry.Register("Spinner", [](Node& node, const nlohmann::json& fields) -> Component* {
            auto* s = node.AddComponent<Spinner>();
            s->speed = fields.at("speed").get<float>();
            s->label = fields.at("label").get<std::string>();
            return s;
        });
        registry.RegisterType<Marker>("Marker");
    }

    static std::shared_ptr<const NodeTemplate> Parse(std::string_view text) {
        std::string error;
        auto parsed = NodeTemplate::Parse(text, "Prefab/Ring", error);
        EXPECT_TRUE(parsed) << error;
        return parsed;
    }

    ComponentRegistry registry;
};

TEST_F(NodeTemplateTest, InstantiateBuildsTheTree) {
    const auto tmpl = Parse(kRing);
    ASSERT_TRUE(tmpl);
    const auto root = tmpl->Instantiate(registry);

    EXPECT_EQ(root->Name(), "Ring");
    EXPECT_EQ(root->LocalPosition(), (Vec3{1, 2, 3}));
    EXPECT_NEAR(root->LocalEulerAngles().y, 90, 1e-3);
    EXPECT_EQ(root->LocalScale(), (Vec3{2, 2, 2}));
    ASSERT_EQ(root->ChildCount(), 2u);
    EXPECT_EQ(root->Child(0)->Name(), "Body");
    EXPECT_EQ(root->Child(1)->Name(), "Shadow");
    EXPECT_FALSE(root->Child(0)->ActiveSelf());
    EXPECT_TRUE(root->Child(1)->ActiveSelf());
    EXPECT_EQ(root->Child(0)->LocalPosition(), (Vec3{0, 1, 0}));
    ASSERT_TRUE(root->Find("Body/Glow"));

    const auto* spinner = root->GetComponent<Spinner>();
    ASSERT_TRUE(spinner);
    EXPECT_FLOAT_EQ(spinner->speed, 4.5f);
    EXPECT_EQ(spinner->label, "fast");
    EXPECT_TRUE(root->Find("Body")->GetComponent<Marker>());
    EXPECT_FALSE(root->Find("Shadow")->GetComponent<Marker>());
}

TEST_F(NodeTemplateTest, ComponentsSeeTheWholeTreeBelowThem) {
    bool sawGlow = false;
    registry.Register("Looker", [&](Node& node, const nlohmann::json&) -> Component* {
        sawGlow = node.Find("Body/Glow") != nullptr;
        return node.AddComponent<Marker>();
    });
    const auto tmpl = Parse(R"({"components": [{"type": "Looker"}],
                                "children": [{"name": "Body", "children": [{"name": "Glow"}]}]})");
    ASSERT_TRUE(tmpl);
    tmpl->Instantiate(registry);
    EXPECT_TRUE(sawGlow);
}

TEST_F(NodeTemplateTest, RootNameDefaultsToTheFileName) {
    const auto tmpl = Parse(R"({"children": [{}]})");
    ASSERT_TRUE(tmpl);
    const auto root = tmpl->Instantiate(registry);
    EXPECT_EQ(root->Name(), "Ring");
    EXPECT_EQ(root->Child(0)->Name(), "Node");
}

TEST_F(NodeTemplateTest, UnknownComponentIsLoggedAndSkipped) {
    const auto tmpl = Parse(R"({"children": [{"name": "Body", "components": [{"type": "Jetpack"}, {"type": "Marker"}]}]})");
    ASSERT_TRUE(tmpl);
    LogCapture log;
    const auto root = tmpl->Instantiate(registry);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Template Prefab/Ring: unknown component type \"Jetpack\""));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Ring/Body"));
    EXPECT_TRUE(root->Find("Body")->GetComponent<Marker>()) << "the node is still built";
}

TEST_F(NodeTemplateTest, FailingFactoryIsLoggedAndTheRestBuilds) {
    const auto tmpl = Parse(R"({"components": [{"type": "Spinner", "speed": "quick"}, {"type": "Marker"}]})");
    ASSERT_TRUE(tmpl);
    LogCapture log;
    const auto root = tmpl->Instantiate(registry);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Template Prefab/Ring: component \"Spinner\""));
    EXPECT_TRUE(root->GetComponent<Marker>());
}

TEST_F(NodeTemplateTest, InvalidTemplatesAreRefusedWithTheReason) {
    struct Case {
        const char* text;
        const char* reason;
    };
    const Case cases[] = {
        {R"({"name": "Ring",)", "not valid JSON"},
        {R"([1, 2])", "root: expected an object"},
        {R"({"name": 7})", "name: expected a text"},
        {R"({"active": "yes"})", "active: expected true or false"},
        {R"({"position": [1, 2]})", "position: expected an array of 3 numbers"},
        {R"({"children": [{"rotation": [0, "a", 0]}]})", "children[0].rotation: expected an array of 3 numbers"},
        {R"({"components": [{"speed": 3}]})", "components[0].type: expected the name of a component type"},
        {R"({"childern": []})", "childern: unknown key"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(NodeTemplate::Parse(c.text, "Prefab/Ring", error)) << c.text;
        EXPECT_NE(error.find("Template Prefab/Ring"), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " -> " << error;
    }
}

TEST_F(NodeTemplateTest, LoadReadsJsonFilesAndLogsWhyAFileIsInvalid) {
    test::ScratchResources res;
    res.Write("Prefab/Ring.json", kRing);
    res.Write("Prefab/Broken.json", R"({"scale": 1})");

    EXPECT_TRUE(NodeTemplate::Load("Prefab/Ring"));
    LogCapture log;
    EXPECT_FALSE(NodeTemplate::Load("Prefab/Broken"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Template Prefab/Broken: scale: expected an array of 3 numbers"));
    EXPECT_FALSE(NodeTemplate::Load("Prefab/Missing"));
}

}  // namespace
}  // namespace sp
