#include "platform/device/Device.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "support/FreshRunTest.h"

namespace sp {
namespace {

class RectTransformTest : public FreshRunTest {
protected:
    Node* Canvas() {
        Node* node = Scene::Get().CreateRoot("Canvas");
        node->AddComponent<sp::Canvas>();
        return node;
    }
    static RectTransform* Rect(Node* parent, const char* name, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 pos,
                               Vec2 size) {
        auto* rt = parent->AddChild(name)->AddComponent<RectTransform>();
        rt->anchorMin = anchorMin;
        rt->anchorMax = anchorMax;
        rt->pivot = pivot;
        rt->SetAnchoredPosition(pos);
        rt->sizeDelta = size;
        return rt;
    }
};

TEST_F(RectTransformTest, TheCanvasKeepsTheReferenceInsideAndGrowsTheOtherSide) {
    struct Case {
        int width, height;
        float scale;
        Vec2 size;
    };
    const std::vector<Case> cases = {
        {1080, 1920, 1.0f, {1080, 1920}},
        {540, 960, 0.5f, {1080, 1920}},
        {1080, 2340, 1.0f, {1080, 2340}},
        {1536, 2048, 2048.0f / 1920.0f, {1440, 1920}},
    };
    for (const Case& c : cases) {
        Device::SetScreenSize(c.width, c.height);
        EXPECT_FLOAT_EQ(sp::Canvas::ScaleFactor(), c.scale) << c.width << "x" << c.height;
        EXPECT_NEAR(sp::Canvas::Size().x, c.size.x, 0.01f) << c.width << "x" << c.height;
        EXPECT_NEAR(sp::Canvas::Size().y, c.size.y, 0.01f) << c.width << "x" << c.height;
    }
    Device::SetScreenSize(540, 960);
    EXPECT_EQ(sp::Canvas::ScreenToCanvas({270, 480}), (Vec2{540, 960}));
    EXPECT_EQ(sp::Canvas::CanvasToScreen({540, 960}), (Vec2{270, 480}));
}

TEST_F(RectTransformTest, AnchorsPlaceAndStretchInTheParentsRectangle) {
    Device::SetScreenSize(1080, 2340);
    Node* canvas = Canvas();
    // A top bar stretched across the width, hanging 260 high from the top edge.
    auto* top = Rect(canvas, "top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 260});
    // A button anchored to the bar's right edge.
    auto* button = Rect(top->GetNode(), "btn", {1, 1}, {1, 1}, {0.5f, 0.5f}, {-70, -70}, {100, 100});
    // A button anchored to the bottom middle of the screen, its pivot at its foot.
    auto* bottom = Rect(canvas, "bottom", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {-350, 103}, {320, 230});

    EXPECT_EQ(top->Size(), (Vec2{1080, 260}));
    EXPECT_EQ(top->CanvasRect(), (UiRect{0, 2080, 1080, 260}));
    EXPECT_EQ(button->CanvasPosition(), (Vec2{1010, 2270}));
    EXPECT_EQ(bottom->CanvasRect(), (UiRect{190 - 160, 103, 320, 230}));

    // Moving the bar moves what hangs from it.
    top->SetAnchoredPosition({0, -88});
    EXPECT_EQ(button->CanvasPosition(), (Vec2{1010, 2182}));
}

TEST_F(RectTransformTest, RotationAndScaleTurnTheRectangleAboutItsPivot) {
    Node* canvas = Canvas();
    auto* dial = Rect(canvas, "dial", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
    dial->GetNode()->SetLocalEulerAngles({0, 0, 90});
    EXPECT_TRUE(dial->ContainsCanvasPoint({540, 960 + 90}));
    EXPECT_FALSE(dial->ContainsCanvasPoint({540 + 90, 960}));
    const UiRect turned = dial->CanvasRect();
    EXPECT_NEAR(turned.width, 100, 1e-3);
    EXPECT_NEAR(turned.height, 200, 1e-3);

    dial->GetNode()->SetLocalEulerAngles({0, 0, 0});
    dial->GetNode()->SetLocalScale({0, 0, 0});
    EXPECT_FALSE(dial->ContainsCanvasPoint({540, 960}));
    dial->GetNode()->SetLocalScale({2, 2, 1});
    EXPECT_TRUE(dial->ContainsCanvasPoint({540 + 190, 960}));
}

TEST_F(RectTransformTest, ChildrenFollowTurnedParentsAndAPlainNodeStretchesNothing) {
    Device::SetScreenSize(1080, 1920);
    Node* canvas = Canvas();
    // A panel stretched to the canvas less a margin, turned a quarter and halved.
    auto* panel = Rect(canvas, "panel", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-80, -120});
    panel->GetNode()->SetLocalEulerAngles({0, 0, 90});
    panel->GetNode()->SetLocalScale({0.5f, 0.5f, 1});
    // A stretched strip inside the panel takes the panel's width.
    auto* strip = Rect(panel->GetNode(), "strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 50});
    // A plain node has no rectangle: what hangs from it stretches over nothing.
    Node* plain = panel->GetNode()->AddChild("plain");
    plain->SetLocalPosition({100, 0, 0});
    auto* badge = Rect(plain, "badge", {0, 0}, {1, 1}, {0.5f, 0.5f}, {10, 20}, {40, 40});

    EXPECT_EQ(panel->Size(), (Vec2{1000, 1800}));
    EXPECT_EQ(strip->Size(), (Vec2{1000, 50}));
    EXPECT_EQ(badge->Size(), (Vec2{40, 40}));
    // The strip's pivot hangs from the panel's top edge, 900 above its centre: turned left, halved.
    EXPECT_NEAR(strip->CanvasPosition().x, 540 - 450, 1e-3);
    EXPECT_NEAR(strip->CanvasPosition().y, 960, 1e-3);
    // (110, 20) in the panel turns to (-20, 110), halved.
    EXPECT_NEAR(badge->CanvasPosition().x, 530, 1e-3);
    EXPECT_NEAR(badge->CanvasPosition().y, 1015, 1e-3);
    const UiRect badgeRect = badge->CanvasRect();
    EXPECT_NEAR(badgeRect.width, 20, 1e-3);
    EXPECT_NEAR(badgeRect.height, 20, 1e-3);
}

}  // namespace
}  // namespace sp
