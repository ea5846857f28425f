/*
 * Checks which control gets a press or a wheel movement when canvases, masks, labels and lists
 * overlap. Each test builds a small node tree, sends points to the static EventSystem, and
 * compares the names the buttons recorded, in order, in one shared list. Points are canvas
 * positions with y growing upwards and the middle at (540, 960), from which the controls are
 * offset. The result of Press tells whether the interface took the press, not whether a control
 * acted on it.
 */
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RaycastFilter.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollList.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "support/FreshRunTest.h"

#include <string>
#include <vector>

namespace sp {
namespace {

class EventSystemTest : public FreshRunTest {
protected:
    // A canvas with a higher order lies in front of those with a lower one.
    Node* MakeCanvas(const char* name, int order) {
        Node* node = Scene::Get().CreateRoot(name);
        node->AddComponent<Canvas>()->SetSortOrder(order);
        return node;
    }
    // A centred control of the given size that records its presses under its name.
    Button* MakeButton(Node* parent, const std::string& name, Vec2 size, Vec2 pos = {}) {
        Node* node = parent->AddChild(name);
        auto* rt = node->AddComponent<RectTransform>();
        rt->sizeDelta = size;
        rt->SetAnchoredPosition(pos);
        node->AddComponent<Image>();
        auto* button = node->AddComponent<Button>();
        // The name is captured by copy, because the parameter is gone by the time a press arrives.
        button->onClick.AddListener([this, name] { pressed.push_back(name); });
        return button;
    }
    static Vec2 Middle() { return {540, 960}; }

    std::vector<std::string> pressed;
};

TEST_F(EventSystemTest, APressGoesToTheFrontmostControlOnly) {
    Node* back = MakeCanvas("Normal", 0);
    Node* front = MakeCanvas("Tips", 2);
    MakeButton(back, "park-side", {1080, 1920});
    MakeButton(back, "under", {300, 300});
    MakeButton(back, "over", {300, 300});
    // Covers x from 790 to 890, so it misses the middle, where "over" wins as the last added of
    // the overlapping buttons. At (840, 960) it lies in front of "park-side" and takes the press.
    MakeButton(front, "small", {100, 100}, {300, 0});

    EXPECT_TRUE(EventSystem::Press(Middle()));
    EXPECT_TRUE(EventSystem::Press({840, 960}));
    EXPECT_EQ(pressed, (std::vector<std::string>{"over", "small"}));
}

// Lets presses through inside a canvas rectangle: a mask with a hole.
class HoleFilter : public RaycastFilter {
public:
    UiRect hole;
    bool IsRaycastLocationValid(const Vec2& canvas) const override { return !hole.Contains(canvas); }
};

TEST_F(EventSystemTest, AMaskWithARaycastFilterLetsPressesInsideItsHoleReachTheControlBelow) {
    Node* back = MakeCanvas("Normal", 0);
    Node* front = MakeCanvas("System", 3);
    MakeButton(back, "target", {200, 200});
    MakeButton(back, "elsewhere", {200, 200}, {0, 400});
    Button* mask = MakeButton(front, "mask", {1080, 1920});
    auto* filter = mask->GetNode()->AddComponent<HoleFilter>();
    // Corner and size: x from 440 to 640 and y from 860 to 1060, exactly the area of "target". The
    // press at (540, 1360) is over "elsewhere" but outside the hole, so the mask takes it.
    filter->hole = {440, 860, 200, 200};

    EXPECT_TRUE(EventSystem::Press(Middle()));
    EXPECT_TRUE(EventSystem::Press({540, 1360}));
    EXPECT_EQ(pressed, (std::vector<std::string>{"target", "mask"}));

    // A disabled filter no longer opens the hole.
    pressed.clear();
    filter->SetEnabled(false);
    EventSystem::Press(Middle());
    EXPECT_EQ(pressed, (std::vector<std::string>{"mask"}));
}

TEST_F(EventSystemTest, WhatCatchesAPressAndWhatLetsItThrough) {
    Node* canvas = MakeCanvas("Normal", 0);
    MakeButton(canvas, "below", {1080, 1920});
    Button* top = MakeButton(canvas, "top", {300, 300});
    // A label over the button catches nothing: the press reaches the button.
    Node* label = top->GetNode()->AddChild("label");
    // As large as the button and in front of it, so the press can reach the button only if the
    // label is passed over.
    label->AddComponent<RectTransform>()->sizeDelta = {300, 300};
    label->AddComponent<Text>();
    EventSystem::Press(Middle());
    EXPECT_EQ(pressed, (std::vector<std::string>{"top"}));

    // A disabled or non-interactable button still stops the press, and does nothing.
    pressed.clear();
    top->SetEnabled(false);
    EXPECT_TRUE(EventSystem::Press(Middle()));
    top->SetEnabled(true);
    top->SetInteractable(false);
    EXPECT_TRUE(EventSystem::Press(Middle()));
    EXPECT_TRUE(pressed.empty());

    // A group that lets presses through, or a hidden node, passes it to what is below.
    top->SetInteractable(true);
    top->GetNode()->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
    EventSystem::Press(Middle());
    // Switched back on, so that the next press gets through only because the node is hidden.
    top->GetNode()->GetComponent<CanvasGroup>()->SetBlocksRaycasts(true);
    top->GetNode()->SetActive(false);
    EventSystem::Press(Middle());
    EXPECT_EQ(pressed, (std::vector<std::string>{"below", "below"}));

    // Nothing under the point: the press is not the interface's.
    canvas->Find("below")->SetActive(false);
    EXPECT_FALSE(EventSystem::Press(Middle()));
    // The pointer query must agree with Press about an empty point.
    EXPECT_FALSE(EventSystem::IsPointerOverUi(Middle()));
}

TEST_F(EventSystemTest, AScrollingListTakesPressesOnlyInsideItsViewport) {
    Node* canvas = MakeCanvas("Normal", 0);
    Node* viewport = canvas->AddChild("List");
    viewport->AddComponent<RectTransform>()->sizeDelta = {400, 300};
    auto* list = viewport->AddComponent<ScrollList>();
    list->spacing = 10;
    Node* content = viewport->AddChild("Content");
    content->AddComponent<RectTransform>();
    for (int i = 0; i < 5; ++i) MakeButton(content, "item" + std::to_string(i), {400, 100});
    list->LayoutItems();
    // Five items of 100 and four gaps of 10 make 540; less the 300 of the viewport, 240 is left to
    // scroll.
    EXPECT_FLOAT_EQ(list->ScrollRange(), 5 * 100 + 4 * 10 - 300);

    // Item 3 hangs below the viewport: its middle is 365 below the top edge.
    const Vec2 item3 = {540, 960 + 150 - 365};
    // Each item with its gap takes 110, so item 3 covers 330 to 430 below the top edge, while the
    // viewport ends at 300. The press is cut off although the button is there.
    EXPECT_FALSE(EventSystem::Press(item3));
    list->SetNormalizedPosition(1);
    // At position 1 the content has moved up by the full 240, so the same spot of item 3 is now
    // 365 - 240 = 125 below the top edge, inside the viewport.
    EXPECT_TRUE(EventSystem::Press(item3 + Vec2{0, 240}));
    EXPECT_EQ(pressed, (std::vector<std::string>{"item3"}));
}

TEST_F(EventSystemTest, TheWheelMovesTheListUnderThePointerBetweenItsEnds) {
    Node* canvas = MakeCanvas("Normal", 0);
    Node* viewport = canvas->AddChild("List");
    viewport->AddComponent<RectTransform>()->sizeDelta = {400, 300};
    auto* list = viewport->AddComponent<ScrollList>();
    Node* content = viewport->AddChild("Content");
    content->AddComponent<RectTransform>();
    for (int i = 0; i < 5; ++i) MakeButton(content, "item" + std::to_string(i), {400, 100});
    list->LayoutItems();

    // The items fill 500 and the viewport shows 300, so the range is 200 and a movement of 50
    // gives 50 / 200 = 0.25.
    EXPECT_TRUE(EventSystem::Scroll(Middle(), 50));
    EXPECT_FLOAT_EQ(list->NormalizedPosition(), 0.25f);
    // Far more than the range in either direction: the position must stop at 1 and at 0.
    EXPECT_TRUE(EventSystem::Scroll(Middle(), 1000));
    EXPECT_FLOAT_EQ(list->NormalizedPosition(), 1.0f);
    EXPECT_TRUE(EventSystem::Scroll(Middle(), -1000));
    EXPECT_FLOAT_EQ(list->NormalizedPosition(), 0.0f);
    // Outside the viewport nothing is hit, and nothing scrolls.
    EXPECT_FALSE(EventSystem::Scroll({540, 1500}, 50));
    EXPECT_FLOAT_EQ(list->NormalizedPosition(), 0.0f);
}

TEST_F(EventSystemTest, APressFlipsAToggleAndEveryChangeIsHeard) {
    Node* canvas = MakeCanvas("Normal", 0);
    Node* node = canvas->AddChild("Switch");
    node->AddComponent<RectTransform>();
    node->AddComponent<Image>();
    auto* toggle = node->AddComponent<Toggle>();
    std::vector<bool> heard;
    toggle->onValueChanged.AddListener([&heard](bool on) { heard.push_back(on); });

    EventSystem::Press(Middle());
    toggle->SetIsOn(true);  // no change, no call
    EventSystem::Press(Middle());
    toggle->SetIsOnWithoutNotify(true);
    // The first press turns the toggle on and the second turns it off. The silent setter then
    // turns it on again without adding a third entry, which is why IsOn is true while the last
    // value heard is false.
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    EXPECT_TRUE(toggle->IsOn());
}

}  // namespace
}  // namespace sp
