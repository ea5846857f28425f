#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/FreshRunTest.h"
#include "ui/CircleShaderProxy.h"

#include <gtest/gtest.h>

namespace sp {
namespace {

// A spotlight on one root pointing at a button on another, as the tutorial's mask points into a
// window; either may be torn down first.
class CircleShaderProxyTest : public FreshRunTest {
protected:
    CircleShaderProxyTest() {
        mask = Scene::Get().CreateRoot("Mask");
        mask->AddComponent<RectTransform>();
        mask->AddComponent<Image>();
        maskButton = mask->AddComponent<Button>();
        proxy = mask->AddComponent<CircleShaderProxy>();

        // Made after the mask, so a scene reset frees the window first.
        Node* target = Scene::Get().CreateRoot("Window");
        target->AddComponent<RectTransform>();
        Image* targetImage = target->AddComponent<Image>();
        targetButton = target->AddComponent<Button>();
        proxy->AddGuide({-1, targetImage});
    }

    Button* targetButton = nullptr;
    Button* maskButton = nullptr;
    Node* mask = nullptr;
    CircleShaderProxy* proxy = nullptr;
};

TEST_F(CircleShaderProxyTest, TheStepStillEndsAndTheMaskGoesAfterItsTargetWasDestroyed) {
    ASSERT_EQ(targetButton->onClick.ListenerCount(), 1u);
    targetButton->GetNode()->Destroy();
    Frame();

    for (int press = 0; press < 3; ++press) maskButton->OnPointerClick();
    EXPECT_FALSE(proxy->IsShow());
    mask->Destroy();
    Frame();
    EXPECT_TRUE(Scene::Get().Roots().empty());
}

TEST_F(CircleShaderProxyTest, ATargetOutlivingTheMaskNoLongerCallsIt) {
    mask->Destroy();
    Frame();
    EXPECT_EQ(targetButton->onClick.ListenerCount(), 0u);
    targetButton->OnPointerClick();
}

}  // namespace
}  // namespace sp
