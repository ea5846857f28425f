/*
 * Parses JSON texts into node templates and checks the trees built from them, the defaults and the
 * reasons given for refusals. Parse turns a text into a tree description or returns null with a
 * reason; Instantiate then builds the nodes and asks a component registry to make the components.
 * A fault of structure, such as a wrong key or a part cycle, therefore stops the whole template at
 * Parse, while an unknown or failing component is logged at Instantiate and the rest is still
 * built. Tests of parts and of Load first write their files to a scratch resources folder.
 */
#include "platform/assets/NodeTemplate.h"

#include "platform/log/Log.h"
#include "support/FreshRunTest.h"
#include "support/ScratchResources.h"

#include <gtest/gtest.h>

#include <string>

namespace sp {
namespace {

struct Spinner : Component {
    float speed = 0;
    std::string label;
};

struct Marker : Component {};

// Body is switched off and holds a further child, while Shadow gives nothing but a name and so
// shows the defaults.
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

// Gives each test a registry of its own that knows Spinner and Marker, so a type added by one test
// is unknown to the next.
class NodeTemplateTest : public FreshRunTest {
protected:
    void SetUp() override {
        registry.Register("Spinner", [](Node& node, const nlohmann::json& fields) -> Component* {
            auto* s = node.AddComponent<Spinner>();
            // at() throws when the key is absent and get() throws on a wrong type. Nothing here
            // catches that, so the exception leaves the factory with the component already added
            // to the node.
            s->speed = fields.at("speed").get<float>();
            s->label = fields.at("label").get<std::string>();
            return s;
        });
        registry.RegisterType<Marker>("Marker");
    }

    // Parses under the name Prefab/Ring, which shows up in error texts and in the default root
    // name. A failure is recorded but does not end the test, and null comes back, so callers
    // assert on the result before using it.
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
    // The factory looks down the tree at the moment it runs, so finding Body/Glow proves that the
    // nodes below are built before the components of their parent.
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
    // An unnamed root takes the last part of the template's path, so Prefab/Ring gives Ring; an
    // unnamed child has no file to be called after and becomes Node.
    const auto tmpl = Parse(R"({"children": [{}]})");
    ASSERT_TRUE(tmpl);
    const auto root = tmpl->Instantiate(registry);
    EXPECT_EQ(root->Name(), "Ring");
    EXPECT_EQ(root->Child(0)->Name(), "Node");
}

TEST_F(NodeTemplateTest, EscapesAndTextBeyondAsciiAreReadToo) {
    // The escape for the accented letter reaches the parser as written and comes out as the two
    // UTF-8 bytes c3 a9, while the four bytes of the label are UTF-8 already and pass through
    // unchanged. The number 1e1 is read as 10.
    const auto tmpl = Parse("{\"name\": \"Caf\\u00e9 \\\"1\\\"\", \"position\": [1e1, -0.5, 2],"
                            "\"components\": [{\"type\": \"Spinner\", \"speed\": 2, \"label\": \"\xf0\x9f\x8e\x88\"}]}");
    ASSERT_TRUE(tmpl);
    const auto root = tmpl->Instantiate(registry);
    EXPECT_EQ(root->Name(), "Caf\xc3\xa9 \"1\"");
    EXPECT_EQ(root->LocalPosition(), (Vec3{10, -0.5f, 2}));
    EXPECT_EQ(root->GetComponent<Spinner>()->label, "\xf0\x9f\x8e\x88");
}

TEST_F(NodeTemplateTest, UnknownComponentIsLoggedAndSkipped) {
    // The unknown type stands before Marker, so finding Marker shows that the component list goes
    // on after a bad entry.
    const auto tmpl = Parse(R"({"children": [{"name": "Body", "components": [{"type": "Jetpack"}, {"type": "Marker"}]}]})");
    ASSERT_TRUE(tmpl);
    LogCapture log;
    const auto root = tmpl->Instantiate(registry);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Template Prefab/Ring: unknown component type \"Jetpack\""));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Ring/Body"));
    EXPECT_TRUE(root->Find("Body")->GetComponent<Marker>()) << "the node is still built";
}

TEST_F(NodeTemplateTest, FailingFactoryIsLoggedAndTheRestBuilds) {
    // Parse accepts this, since component fields are read only by the factories. The text "quick"
    // fails when the Spinner factory asks for a float, and Instantiate turns that exception into a
    // log entry.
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
    // Apart from broken JSON, a reason starts with the place of the fault, with indexes counted
    // from 0: children[1].components[1] is the second component of the second child, and the empty
    // child and the Image before it are valid.
    const Case cases[] = {
        {R"({"name": "Ring",)", "not valid JSON"},
        {R"([1, 2])", "root: expected an object"},
        {R"({"name": 7})", "name: expected a text"},
        {R"({"active": "yes"})", "active: expected true or false"},
        {R"({"position": [1, 2]})", "position: expected an array of 3 numbers"},
        {R"({"children": [{"rotation": [0, "a", 0]}]})", "children[0].rotation: expected an array of 3 numbers"},
        {R"({"components": [{"speed": 3}]})", "components[0].type: expected the name of a component type"},
        {R"({"children": [{}, {"components": [{"type": "Image"}, {}]}]})",
         "children[1].components[1].type: expected the name of a component type"},
        {R"({"components": [{"speed": 3, "type": 7}]})", "components[0].type: expected the name of a component type"},
        {R"({"components": [{"type": ""}]})", "components[0].type: expected the name of a component type"},
        {R"({"components": [3]})", "components[0]: expected an object"},
        {R"({"childern": []})", "childern: unknown key"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(NodeTemplate::Parse(c.text, "Prefab/Ring", error)) << c.text;
        EXPECT_NE(error.find("Template Prefab/Ring"), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " -> " << error;
    }
}

TEST_F(NodeTemplateTest, AFileOfAnotherKindIsToldApartByItsRootKey) {
    std::string error;
    // The last argument names a root key that marks another kind of file. With it, Parse returns
    // null and leaves the error empty, so a caller can tell such a file from a damaged one;
    // without it, the same key is an ordinary unknown key.
    EXPECT_FALSE(NodeTemplate::Parse(R"({"paths": [{"name": "Queue0"}]})", "scene/Paths", error, "paths"));
    EXPECT_EQ(error, "");
    EXPECT_FALSE(NodeTemplate::Parse(R"({"paths": []})", "scene/Paths", error));
    EXPECT_EQ(error, "Template scene/Paths: paths: unknown key");
    // Only the root's key tells; the same key on a node below is a fault of the template.
    EXPECT_FALSE(NodeTemplate::Parse(R"({"children": [{"paths": []}]})", "scene/Paths", error, "paths"));
    EXPECT_EQ(error, "Template scene/Paths: children[0].paths: unknown key");
}

TEST_F(NodeTemplateTest, LoadReadsJsonFilesAndLogsWhyAFileIsInvalid) {
    test::ScratchResources res;
    res.Write("Prefab/Ring.json", kRing);
    res.Write("Prefab/Broken.json", R"({"scale": 1})");

    // Load takes no registry, so Ring.json is accepted on its structure alone; component types are
    // looked up only in Instantiate.
    EXPECT_TRUE(NodeTemplate::Load("Prefab/Ring"));
    LogCapture log;
    EXPECT_FALSE(NodeTemplate::Load("Prefab/Broken"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Template Prefab/Broken: scale: expected an array of 3 numbers"));
    EXPECT_FALSE(NodeTemplate::Load("Prefab/Missing"));
}

// A button part with a nested part inside, as window templates use them.
void WriteButtonParts(const test::ScratchResources& res) {
    res.Write("ui/Parts/Dot.json", R"({"active": false, "components": [{"type": "Image", "sprite": "UI/tip"}]})");
    res.Write("ui/Parts/Button.json", R"({
      "components": [{"type": "Image", "sprite": "UI/btn_orange", "raycastTarget": true}, {"type": "Button"}],
      "children": [
        {"name": "icon", "components": [{"type": "Image", "sprite": "UI/ticket", "size": [90, 90]}]},
        {"name": "bar", "children": [{"name": "fill", "components": [{"type": "Image", "fillAmount": 0.08}]}]},
        {"part": "ui/Parts/Dot"}
      ]})");
}

TEST_F(NodeTemplateTest, APartWithOverridesIsTheWrittenOutTree) {
    test::ScratchResources res;
    WriteButtonParts(res);
    // Overrides are keyed by a path inside the part, with "." for the part's own root, then by
    // component type. A null removes a field, here raycastTarget, and another value replaces it:
    // fillAmount goes from 0.08 to 0.5. The path Dot reaches into the nested part, which is named
    // after its file, and children given at the use come after the part's own.
    const auto withParts = Parse(R"({"children": [
      {"part": "ui/Parts/Button", "name": "BtnLift", "position": [0, 5, 0],
       "overrides": {".": {"Image": {"sprite": "UI/btn_blue", "raycastTarget": null}},
                     "icon": {"Image": {"sprite": "UI/lift"}},
                     "bar/fill": {"active": false, "Image": {"fillAmount": 0.5}},
                     "Dot": {"active": true}},
       "children": [{"name": "extra"}]},
      {"part": "ui/Parts/Button"}
    ]})");
    // The second use has no overrides and must match the part's file, so what was changed for
    // BtnLift may not leak into it. Dot in BtnLift needs no active key, as true is the default.
    const auto writtenOut = Parse(R"({"children": [
      {"name": "BtnLift", "position": [0, 5, 0],
       "components": [{"type": "Image", "sprite": "UI/btn_blue"}, {"type": "Button"}],
       "children": [
         {"name": "icon", "components": [{"type": "Image", "sprite": "UI/lift", "size": [90, 90]}]},
         {"name": "bar", "children": [{"name": "fill", "active": false,
                                       "components": [{"type": "Image", "fillAmount": 0.5}]}]},
         {"name": "Dot", "components": [{"type": "Image", "sprite": "UI/tip"}]},
         {"name": "extra"}]},
      {"name": "Button",
       "components": [{"type": "Image", "sprite": "UI/btn_orange", "raycastTarget": true}, {"type": "Button"}],
       "children": [
         {"name": "icon", "components": [{"type": "Image", "sprite": "UI/ticket", "size": [90, 90]}]},
         {"name": "bar", "children": [{"name": "fill", "components": [{"type": "Image", "fillAmount": 0.08}]}]},
         {"name": "Dot", "active": false, "components": [{"type": "Image", "sprite": "UI/tip"}]}]}
    ]})");
    ASSERT_TRUE(withParts && writtenOut);
    EXPECT_TRUE(withParts->Root() == writtenOut->Root());
    // Comparing the dumped text also pins how the fields are written, with raycastTarget gone
    // rather than kept as null.
    EXPECT_EQ(withParts->Root().children[0].components[0].fields.dump(),
              writtenOut->Root().children[0].components[0].fields.dump());
}

TEST_F(NodeTemplateTest, BadPartsAreRefusedWithTheReason) {
    test::ScratchResources res;
    WriteButtonParts(res);
    res.Write("ui/Parts/Self.json", R"({"children": [{"part": "ui/Parts/Self"}]})");
    res.Write("ui/Parts/Ping.json", R"({"children": [{"part": "ui/Parts/Pong"}]})");
    res.Write("ui/Parts/Pong.json", R"({"children": [{"children": [{"part": "ui/Parts/Ping"}]}]})");
    res.Write("ui/Parts/Broken.json", R"({"scale": 2})");
    struct Case {
        const char* text;
        const char* reason;
    };
    // The chain of a cycle starts with the template being parsed, so ui/Win_Test using itself is
    // found although no such file was written. Ping and Pong close their cycle through a deeper
    // child. In the last case the part key comes after the others and still decides which keys are
    // allowed.
    const Case cases[] = {
        {R"({"part": "ui/Parts/Self"})", "part cycle: ui/Win_Test -> ui/Parts/Self -> ui/Parts/Self"},
        {R"({"part": "ui/Parts/Ping"})", "part cycle: ui/Win_Test -> ui/Parts/Ping -> ui/Parts/Pong -> ui/Parts/Ping"},
        {R"({"children": [{"part": "ui/Win_Test"}]})", "part cycle: ui/Win_Test -> ui/Win_Test"},
        {R"({"part": "ui/Parts/Nope"})", "part: part ui/Parts/Nope not found (no file ui/Parts/Nope.json)"},
        {R"({"part": "ui/Parts/Broken"})", "in part ui/Parts/Broken: scale: expected an array of 3 numbers"},
        {R"({"part": 3})", "part: expected the path of a template file"},
        {R"({"part": "ui/Parts/Button", "overrides": {"icon/x": {}}})", R"(overrides["icon/x"]: the part has no node at this path)"},
        {R"({"part": "ui/Parts/Button", "overrides": {"icon": {"Text": {}}}})", R"(overrides["icon"].Text: no component "Text" on this node)"},
        {R"({"part": "ui/Parts/Button", "overrides": {"icon": {"Image": {"type": "Text"}}}})",
         R"(overrides["icon"].Image.type: the type of a component cannot be changed)"},
        {R"({"part": "ui/Parts/Button", "components": []})", "components: unknown key for a part"},
        {R"({"name": "A", "childern": [], "part": "ui/Parts/Button"})", "childern: unknown key for a part"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(NodeTemplate::Parse(c.text, "ui/Win_Test", error)) << c.text;
        EXPECT_NE(error.find("Template ui/Win_Test: "), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " -> " << error;
    }
}

// Nodes nested `levels` deep, the innermost holding `inner`.
std::string NestedNodes(int levels, const std::string& inner = "{}") {
    std::string text = inner;
    // Counting starts at 1 because inner is itself a level: three levels are two wrappers around
    // inner.
    for (int i = 1; i < levels; ++i) text = R"({"children": [)" + text + "]}";
    return text;
}

TEST_F(NodeTemplateTest, DamagedFilesAreRefusedNotFatal) {
    test::ScratchResources res;
    // A part's root takes the level of the node that uses it. Used at level 25, these 40 levels
    // end at 25 + 40 - 1 = 64, just within the limit; used at level 26 they end at 65 and are
    // refused.
    res.Write("ui/Parts/Deep40.json", NestedNodes(40));
    struct Case {
        std::string text;
        const char* reason;  // empty: the template is valid
    };
    // A nested node costs two JSON levels, an object and an array, so 14000 nodes exceed the JSON
    // limit of 256 too, yet the node limit is reported because it is reached first. Brackets
    // inside a component's field are not nodes and run into the JSON limit instead.
    const Case cases[] = {
        {R"({"components": [{"type": "Spinner", "speed": 1e400}]})", "not valid JSON: [json.exception.out_of_range.406]"},
        {NestedNodes(kMaxTemplateDepth), ""},
        {NestedNodes(kMaxTemplateDepth, R"({"position": [1, 2, 3], "components": [{"type": "Marker"}]})"), ""},
        {NestedNodes(kMaxTemplateDepth, R"({"children": [{}]})"), "nodes nest deeper than 64 levels"},
        {NestedNodes(kMaxTemplateDepth + 1), "nodes nest deeper than 64 levels"},
        {NestedNodes(14000), "nodes nest deeper than 64 levels"},
        {R"({"components": [{"type": "Spinner", "speed": )" + std::string(14000, '[') + std::string(14000, ']') + "}]}",
         "not valid JSON: nested deeper than 256 levels"},
        {NestedNodes(25, R"({"part": "ui/Parts/Deep40"})"), ""},
        {NestedNodes(26, R"({"part": "ui/Parts/Deep40"})"), "nodes nest deeper than 64 levels"},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto parsed = NodeTemplate::Parse(c.text, "ui/Win_Test", error);
        // Some of the texts are tens of thousands of characters long, so a failure message shows
        // only the first 60.
        const std::string shown = c.text.substr(0, 60);
        if (*c.reason == '\0') {
            EXPECT_TRUE(parsed) << shown << ": " << error;
        } else {
            EXPECT_FALSE(parsed) << shown;
            EXPECT_NE(error.find(c.reason), std::string::npos) << shown << " -> " << error;
        }
    }
}

}  // namespace
}  // namespace sp
