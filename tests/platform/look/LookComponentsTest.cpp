/*
 * Checks that the look components take their settings from a JSON template, carry them over to a
 * clone, and are left out when a field is malformed. The fixture registers the component types;
 * Build parses the template and instantiates it through that registry. A test therefore covers the
 * whole way from text to the finished component.
 */
#include "platform/look/LookComponents.h"

#include "support/FreshRunTest.h"
#include "platform/assets/NodeTemplate.h"
#include "platform/log/Log.h"
#include "platform/look/Animator.h"
#include "platform/look/BoxCollider.h"
#include "platform/look/Camera.h"
#include "platform/look/Light.h"
#include "platform/look/ParticleEffect.h"
#include "platform/look/Renderer.h"

#include <gtest/gtest.h>

namespace sp {
namespace {

class LookComponentsTest : public FreshRunTest {
protected:
    void SetUp() override {
        FreshRunTest::SetUp();
        // Instantiate looks up the "type" names of the templates in this registry, so they must be
        // registered before the first Build.
        RegisterLookComponents(registry);
    }
    // The caller owns the returned node. A template that does not parse fails the test with the
    // parser's message and gives nullptr, which is why the callers assert the node before they use
    // it. EXPECT is used because ASSERT cannot return from a function that has a return value.
    std::unique_ptr<Node> Build(const char* json) {
        std::string error;
        const auto tmpl = NodeTemplate::Parse(json, "test", error);
        EXPECT_TRUE(tmpl) << error;
        return tmpl ? tmpl->Instantiate(registry) : nullptr;
    }
    ComponentRegistry registry;
};

TEST_F(LookComponentsTest, TemplatesConfigureTheLookComponents) {
    const auto node = Build(R"({"name": "Area", "components": [
        {"type": "BoxCollider", "center": [0, 1, 0], "size": [4, 2, 6]},
        {"type": "MeshRenderer", "material": "Material/people2", "mesh": "body"},
        {"type": "Light", "intensity": 0.1, "color": [1, 0.5, 0]},
        {"type": "ParticleEffect", "playing": true},
        {"type": "Camera", "fieldOfView": 47, "main": true},
        {"type": "Animator", "controller": "Animation/door", "speed": 0.5}]})");
    ASSERT_TRUE(node);
    EXPECT_EQ(node->GetComponent<BoxCollider>()->Size(), (Vec3{4, 2, 6}));
    EXPECT_EQ(node->GetComponent<BoxCollider>()->Center(), (Vec3{0, 1, 0}));
    EXPECT_EQ(node->GetComponent<MeshRenderer>()->Material(), "Material/people2");
    EXPECT_FLOAT_EQ(node->GetComponent<Light>()->Intensity(), 0.1f);
    // Three numbers are enough for a colour; the missing alpha becomes 1.
    EXPECT_EQ(node->GetComponent<Light>()->Color(), (Color{1, 0.5f, 0, 1}));
    EXPECT_TRUE(node->GetComponent<ParticleEffect>()->IsPlaying());
    EXPECT_FLOAT_EQ(node->GetComponent<Camera>()->FieldOfView(), 47);
    EXPECT_TRUE(node->GetComponent<Camera>()->IsMain());
    EXPECT_EQ(node->GetComponent<Animator>()->Controller(), "Animation/door");
    EXPECT_FLOAT_EQ(node->GetComponent<Animator>()->Speed(), 0.5f);
}

TEST_F(LookComponentsTest, ClonesCarryTheSettingsNotTheRunningState) {
    const auto node = Build(R"({"name": "skin0", "components": [
        {"type": "MeshRenderer", "material": "Material/slide_skin0_0", "mesh": "Path:0Slide1_1"},
        {"type": "Light", "intensity": 1.5, "color": [0.5, 0.9, 1]},
        {"type": "ParticleEffect", "playing": true},
        {"type": "Animator", "controller": "Animation/door", "speed": 2}]})");
    ASSERT_TRUE(node);
    // Gives the original a running state besides the playing particles, so the clone has something
    // it must not take over.
    node->GetComponent<Animator>()->SetTrigger("Open");

    const auto copy = node->Clone();

    const auto* renderer = copy->GetComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->Material(), "Material/slide_skin0_0");
    EXPECT_EQ(renderer->Mesh(), "Path:0Slide1_1");
    EXPECT_FLOAT_EQ(copy->GetComponent<Light>()->Intensity(), 1.5f);
    EXPECT_EQ(copy->GetComponent<Light>()->Color(), (Color{0.5f, 0.9f, 1, 1}));
    // The template said "playing": true, yet the clone starts silent: playing counts as running
    // state and not as a setting. The same goes for the trigger, while controller and speed are
    // kept.
    EXPECT_FALSE(copy->GetComponent<ParticleEffect>()->IsPlaying());
    const auto* animator = copy->GetComponent<Animator>();
    EXPECT_EQ(animator->Controller(), "Animation/door");
    EXPECT_FLOAT_EQ(animator->Speed(), 2);
    EXPECT_EQ(animator->CurrentTrigger(), "");
    // The counts match, so no component was dropped or added on the way, even one that is not read
    // above.
    EXPECT_EQ(copy->Components().size(), node->Components().size());
}

TEST_F(LookComponentsTest, ABadFieldLeavesTheComponentOut) {
    LogCapture log;
    // Two numbers stand where three are needed. Only this component is lost: the template still
    // parses and the node is still built, and the log tells what was wrong with the field.
    const auto node = Build(R"({"name": "Area", "components": [{"type": "BoxCollider", "size": [4, 2]}]})");
    ASSERT_TRUE(node);
    EXPECT_EQ(node->GetComponent<BoxCollider>(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"size\" must be [x, y, z]"));
}

}  // namespace
}  // namespace sp
