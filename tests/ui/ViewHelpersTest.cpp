/*
 * Tests small visual components one at a time, on nodes made by hand in a scene without the game
 * around them. A test attaches the component, runs frames of a thirtieth of a second, and compares
 * the result part way through and after the end of an effect. The frame counts are therefore part
 * of each check: changing a duration in a component means working them out again. The checks in
 * the middle use ranges, while those at the end expect the resting value.
 */
#include "core/ToolMgr.h"
#include "platform/device/Device.h"
#include "platform/look/Animator.h"
#include "platform/look/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"
#include "support/FreshRunTest.h"
#include "ui/AnimText.h"
#include "ui/CameraFitProxy.h"
#include "ui/RandomAnimProxy.h"
#include "ui/RotateSelfProxy.h"
#include "ui/ScaleProxy.h"
#include "ui/ToggleProxy.h"

#include <gtest/gtest.h>

namespace sp {
namespace {

class ViewHelpersTest : public FreshRunTest {
protected:
    // The frame after adding the component lets it run once before a test gives it a value.
    AnimText* MakeText() {
        auto* text = Scene::Get().CreateRoot("Gold")->AddComponent<AnimText>();
        Frame();
        return text;
    }
};

TEST_F(ViewHelpersTest, ANumberTextJumpsForSmallChangesAndCountsForLargeOnes) {
    AnimText* text = MakeText();
    text->SetTarget(1000);  // the first value always jumps
    EXPECT_EQ(text->GetText(), ToolMgr::GetCoinString(1000));

    // A difference of 2 is shown at once, while the next step of 1000 is counted up.
    text->SetTarget(1002);
    EXPECT_EQ(text->GetText(), ToolMgr::GetCoinString(1002));

    text->SetTarget(2002);
    // Setting a far target does not touch the text by itself; the counting begins with the next
    // frame.
    EXPECT_EQ(text->GetText(), ToolMgr::GetCoinString(1002));
    Frame();
    EXPECT_GT(text->curValue, 1002);
    EXPECT_LT(text->curValue, 2002);
    // With the frame above this makes seven, about 0.23 s, which is just past the counting time.
    RunFrames(6);  // 0.2 s
    EXPECT_EQ(text->GetText(), ToolMgr::GetCoinString(2002));
}

TEST_F(ViewHelpersTest, AHiddenNumberTextJumpsWhenShownAgain) {
    AnimText* text = MakeText();
    text->SetTarget(1000);
    // Hidden for two frames and shown for one. The change of 49,000 that follows would be counted
    // on a text that had stayed visible, but here it must jump.
    text->GetNode()->SetActive(false);
    RunFrames(2);
    text->GetNode()->SetActive(true);
    Frame();
    text->SetTarget(50000);
    EXPECT_EQ(text->GetText(), ToolMgr::GetCoinString(50000));
}

TEST_F(ViewHelpersTest, ANewWordingPulsesTheFontAndTheSameOneDoesNot) {
    AnimText* text = MakeText();
    text->SetFontSize(40);
    // The font itself and fontSizeRes both get 40, the size expected once the pulse is over.
    text->fontSizeRes = 40;
    text->SetString("Lv 1");
    EXPECT_EQ(text->GetText(), "Lv 1");
    RunFrames(3);  // half way: the font has shrunk to (almost) nothing
    EXPECT_LE(text->GetFontSize(), 1);
    RunFrames(4);
    EXPECT_EQ(text->GetFontSize(), 40);

    // One frame is enough here: a new pulse would already have made the font smaller than 40.
    text->SetString("Lv 1");
    Frame();
    EXPECT_EQ(text->GetFontSize(), 40);
}

TEST_F(ViewHelpersTest, ASwitchSlidesItsKnobAndTurnsGreenWhenTurnedOn) {
    Node* node = Scene::Get().CreateRoot("Switch");
    node->AddComponent<RectTransform>();
    auto* bg = node->AddComponent<Image>();
    auto* toggle = node->AddComponent<Toggle>();
    auto* proxy = node->AddComponent<ToggleProxy>();
    // The knob and all components are in place before the first frame, after which the switch must
    // stand in its off state.
    auto* finger = node->AddChild("Finger")->AddComponent<RectTransform>();
    Frame();
    EXPECT_EQ(finger->AnchoredPosition(), proxy->leftPos);
    EXPECT_EQ(bg->GetColor(), proxy->offColor);

    toggle->SetIsOn(true);
    RunFrames(12);  // 0.4 s: on the way
    EXPECT_GT(finger->AnchoredPosition().x, -32.8f);
    EXPECT_LT(finger->AnchoredPosition().x, 32.8f);
    // Together 26 frames, about 0.87 s, by which time the knob has covered the whole way from
    // -32.8 to 32.8.
    RunFrames(14);
    EXPECT_FLOAT_EQ(finger->AnchoredPosition().x, 32.8f);
    EXPECT_EQ(bg->GetColor(), (Color{0, 1, 0, 1}));
}

TEST_F(ViewHelpersTest, TheParkCameraIsPlacedByTheShapeOfTheScreen) {
    // Height divided by width decides: 1.33 is Ipad, 1.43 and 1.78 are Phone, 2.0 and 2.17 are
    // PhoneX. The last two rows use sizes chosen to test the ratio away from the usual screens.
    const std::vector<std::tuple<int, int, DeviceType>> cases = {
        {1080, 1920, DeviceType::Phone}, {1080, 2340, DeviceType::PhoneX}, {1536, 2048, DeviceType::Ipad},
        {1000, 2000, DeviceType::PhoneX}, {700, 1000, DeviceType::Phone},
    };
    for (const auto& [width, height, type] : cases) {
        Device::SetScreenSize(width, height);
        EXPECT_EQ(CameraFitProxy::GetDeviceType(), type) << width << "x" << height;
    }
    // The tall screen is set before the camera exists, so the proxy finds it when it places the
    // camera.
    Device::SetScreenSize(1080, 2340);
    Node* node = Scene::Get().CreateRoot("Main Camera");
    auto* cam = node->AddComponent<Camera>();
    node->AddComponent<CameraFitProxy>();
    Frame();
    EXPECT_EQ(node->Position(), CameraFitProxy::CameraPosition(DeviceType::PhoneX));
    EXPECT_FLOAT_EQ(cam->FieldOfView(), 47);
    EXPECT_NEAR(node->EulerAngles().x, 32.031f, 1e-3);
}

TEST_F(ViewHelpersTest, PopInsGrowPastFullSizeAndSettle) {
    Node* node = Scene::Get().CreateRoot("Reward");
    Node* child = node->AddChild("Icon");
    auto* proxy = node->AddComponent<ScaleProxy>();
    // Starts hidden, so Show has to activate the node itself. It scales the children, which must
    // be at zero before the first frame is drawn.
    node->SetActive(false);
    proxy->Show();
    EXPECT_TRUE(node->ActiveSelf());
    EXPECT_EQ(child->LocalScale(), Vec3::Zero());
    RunFrames(11);  // near the end of the growth
    EXPECT_GT(child->LocalScale().x, 1.2f);
    // 18 frames in all, 0.6 s: the overshoot above 1.2 is gone and the icon rests at its normal
    // size.
    RunFrames(7);
    EXPECT_FLOAT_EQ(child->LocalScale().x, 1.0f);
}

TEST_F(ViewHelpersTest, IdleAnimationsStartAfterThreeSecondsAndASpinTurnsClockwise) {
    Node* node = Scene::Get().CreateRoot("Visitor");
    auto* animator = node->AddComponent<Animator>();
    node->AddComponent<RandomAnimProxy>();
    // The dial turns during the same 91 frames as the idle wait. At 2 degrees a frame that is 182
    // degrees, so z ends at 360 - 182 = 178.
    auto* spin = node->AddChild("Dial")->AddComponent<RotateSelfProxy>();
    RunFrames(90);  // exactly 3 s: not yet past
    EXPECT_EQ(animator->TriggerCount(), 0u);
    Frame();
    ASSERT_EQ(animator->TriggerCount(), 1u);
    // Which of the two idles comes first is left to chance, so either is accepted.
    EXPECT_TRUE(animator->CurrentTrigger() == "Idle0" || animator->CurrentTrigger() == "Idle1");
    // 91 frames at 60 degrees a second, clockwise: z goes down.
    EXPECT_NEAR(spin->GetNode()->LocalEulerAngles().z, 360 - 91 * 2.0f, 0.1f);
}

}  // namespace
}  // namespace sp
