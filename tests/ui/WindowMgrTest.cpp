/*
 * Tests the window manager with three small windows whose templates are written by the tests
 * themselves. Each window notes the hooks it receives in one shared list, so a test can check both
 * which hooks ran and in what order. The usual path is to write a template with Window, open or
 * close through Windows(), run frames if an animation is involved, and then compare the list, the
 * open windows and the nodes. Frames last a thirtieth of a second. SetUp must register the window
 * types and create the interface root before anything is opened.
 */
#include "app/GameComponents.h"
#include "core/Send.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/log/Log.h"
#include "platform/loop/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "support/FreshRunTest.h"
#include "support/ScratchResources.h"
#include "ui/BaseWindow.h"
#include "ui/UIRootTwoD.h"
#include "ui/WindowInfo.h"
#include "ui/WindowMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sp {
namespace {

// One list for all windows, created on first use. It outlives a single test, which is why SetUp
// empties it, and tests clear it again to look at a later step alone.
std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

// Records every hook the framework calls, as "<window>.<hook>".
template <typename Self>
class Recording : public BaseWindow {
public:
    void OnPreOpen() override { Note("OnPreOpen"); }
    void OnOpen() override { Note("OnOpen"); }
    void OnPreClose() override { Note("OnPreClose"); }
    // The one hook here that also calls the base class; the note is made after the base has done
    // its part.
    void OnClose() override {
        BaseWindow::OnClose();
        Note("OnClose");
    }
    // A real handler is registered so that tests can count it and see when a window stops
    // listening. ClearMsg has to name the same object and method to take it away again.
    void InitMsg() override {
        Note("InitMsg");
        Send::RegisterMsg(SendType::TimeUpdate, this, &Recording::OnTimeUpdate);
    }
    void ClearMsg() override {
        Note("ClearMsg");
        Send::UnregisterMsg(SendType::TimeUpdate, this, &Recording::OnTimeUpdate);
    }
    // Does nothing; it exists to be registered.
    void OnTimeUpdate(const Payload&) {}

private:
    // Gives entries such as "PopupA.OnOpen", so the hooks of several windows can be told apart in
    // one list.
    void Note(const char* hook) { Events().push_back(WindowName() + "." + hook); }
};

// Each window passes itself as the template argument and so gets a base class of its own. The
// three have the same behaviour but are separate types, as registering and OpenWindow<T> need.
class PopupA : public Recording<PopupA> {};
class PopupB : public Recording<PopupB> {};
class PopupC : public Recording<PopupC> {};

class WindowMgrTest : public FreshRunTest {
protected:
    void SetUp() override {
        FreshRunTest::SetUp();
        Events().clear();
        RegisterGameComponents();
        ComponentRegistry& registry = ComponentRegistry::Global();
        // The name must match the "type" the templates use, because Window writes the window's
        // name there.
        registry.RegisterType<PopupA>("PopupA");
        registry.RegisterType<PopupB>("PopupB");
        registry.RegisterType<PopupC>("PopupC");
        files.Write("ui/Prefab/WindowMask.json",
                    R"({"components": [{"type": "RectTransform", "stretch": true}, {"type": "Image", "color": "#00000080"}]})");
        // The colour is fully transparent: nothing is seen, but the stretched image and its button
        // still receive presses.
        files.Write("ui/Prefab/WindowClose.json",
                    R"({"components": [{"type": "RectTransform", "stretch": true}, {"type": "Image", "color": "#00000000"}, {"type": "Button"}]})");
        Scene::Get().CreateRoot("UIRoot2D")->AddComponent<UIRootTwoD>();
    }

    static WindowMgr& Windows() { return WindowMgr::Instance(); }

    // A window template: a full-screen root holding a centred 400 x 400 panel, with the given
    // WindowInfo fields.
    void Window(const std::string& name, const std::string& info) {
        // The name serves twice, as the file "ui/Win_<name>.json" and as the script type on the
        // root. The info text is pasted in after a comma, so it must hold at least one complete
        // JSON field and no outer braces.
        files.Write("ui/Win_" + name + ".json",
                    R"({"components": [{"type": "RectTransform", "stretch": true},
                        {"type": "WindowInfo", )" + info + R"(}, {"type": ")" + name + R"("}],
                        "children": [{"name": "Panel", "components": [{"type": "RectTransform", "size": [400, 400]},
                                                                       {"type": "Image"}]}]})");
    }

    test::ScratchResources files;
    LogCapture logs;
};

TEST_F(WindowMgrTest, OpeningAnOpenWindowChangesNothing) {
    Window("PopupA", R"("group": 0)");
    Window("PopupB", R"("group": 0)");
    Windows().OpenWindow<PopupA>();
    Windows().OpenWindow<PopupB>();
    Events().clear();

    // Neither a hook nor the order of the list may change: PopupA stays behind PopupB and is not
    // brought to the end.
    Windows().OpenWindow<PopupA>();
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(Windows().OpenList(), (std::vector<std::string>{"PopupA", "PopupB"}));
}

TEST_F(WindowMgrTest, AWindowOfAGroupClosesTheOpenOneOfThatGroupFirst) {
    Window("PopupA", R"("group": 3)");
    Window("PopupB", R"("group": 3)");
    Window("PopupC", R"("group": 2)");
    Windows().OpenWindow<PopupA>();
    Windows().OpenWindow<PopupC>();
    Events().clear();

    Windows().OpenWindow<PopupB>();
    // PopupA is closed completely before PopupB receives its first hook. PopupC belongs to another
    // group, so it does not appear here and stays open.
    EXPECT_EQ(Events(), (std::vector<std::string>{"PopupA.ClearMsg", "PopupA.OnPreClose", "PopupA.OnClose",
                                                  "PopupB.OnPreOpen", "PopupB.InitMsg", "PopupB.OnOpen"}));
    EXPECT_EQ(Windows().OpenList(), (std::vector<std::string>{"PopupC", "PopupB"}));
}

TEST_F(WindowMgrTest, ClosingGroupZeroClosesEveryOpenWindowOfGroupZero) {
    Window("PopupA", R"("group": 0)");
    Window("PopupB", R"("group": 0)");
    Window("PopupC", R"("group": 1)");
    Windows().OpenWindow<PopupA>();
    Windows().OpenWindow<PopupB>();
    Windows().OpenWindow<PopupC>();

    // Unlike the windows of group 3 above, two windows of group 0 stay open side by side, so this
    // call has more than one to close.
    Windows().CloseGroupWindow(0);
    EXPECT_EQ(Windows().OpenList(), (std::vector<std::string>{"PopupC"}));
    // A closed window is kept by the manager and merely hidden.
    EXPECT_FALSE(Windows().GetWindow("PopupA")->GetNode()->ActiveSelf());
}

TEST_F(WindowMgrTest, AMissingTemplateIsLoggedOnceAndEveryOpenFails) {
    Windows().OpenWindow("NoSuchWindow");
    Windows().OpenWindow("NoSuchWindow");
    Windows().CloseWindow("NoSuchWindow");
    // The missing template is reported for the first of the three calls alone, while the second
    // message comes from both openings and the closing.
    EXPECT_EQ(logs.Count(LogLevel::Error, "无法获得窗口NoSuchWindow资源！"), 1);
    EXPECT_EQ(logs.Count(LogLevel::Error, "open window fail window is null NoSuchWindow"), 3);
    EXPECT_TRUE(Windows().OpenList().empty());
}

TEST_F(WindowMgrTest, ATemplateWithoutAWindowScriptIsLoggedAndNotRegistered) {
    // The template can be read, but nothing on it is a window, so the manager has nothing to
    // return.
    files.Write("ui/Win_Bare.json", R"({"components": [{"type": "RectTransform"}]})");
    EXPECT_EQ(Windows().GetWindow("Bare"), nullptr);
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "预制上没有挂对应的脚本:Bare"));
}

TEST_F(WindowMgrTest, AScaleClosingDropsTheHandlersAtOnceAndHidesTheWindowAfterItsTime) {
    Window("PopupA", R"("closeAnimType": "Scale", "animTime": 0.5)");
    Windows().OpenWindow<PopupA>();
    // The handler was added by InitMsg during the opening; without this check the zero below would
    // prove nothing.
    ASSERT_EQ(Send::HandlerCount(SendType::TimeUpdate), 1u);
    Events().clear();

    Windows().CloseWindow<PopupA>();
    EXPECT_EQ(Send::HandlerCount(SendType::TimeUpdate), 0u);
    // OnClose is still missing: it waits for the animation, although the window has already
    // stopped listening.
    EXPECT_EQ(Events(), (std::vector<std::string>{"PopupA.ClearMsg", "PopupA.OnPreClose"}));
    Time::SetTimeScale(0);  // real time: the game's speed does not matter
    RunFrames(12);          // 0.4 s
    EXPECT_TRUE(Windows().GetWindow("PopupA")->GetNode()->ActiveSelf());
    // 17 frames in all, about 0.57 s, which is past the 0.5 s of the closing.
    RunFrames(5);
    EXPECT_EQ(Events().back(), "PopupA.OnClose");
    EXPECT_FALSE(Windows().GetWindow("PopupA")->GetNode()->ActiveSelf());
}

TEST_F(WindowMgrTest, OpeningRunsOnOpenAfterTheAnimationAndReopeningStopsAClosing) {
    Window("PopupA", R"("animType": "ScaleAndAlpha", "closeAnimType": "Alpha", "animTime": 0.3)");
    BaseWindow* window = Windows().OpenWindow<PopupA>();
    // With an opening animation OnOpen is held back, while messages are already registered.
    EXPECT_EQ(Events(), (std::vector<std::string>{"PopupA.OnPreOpen", "PopupA.InitMsg"}));
    EXPECT_FLOAT_EQ(window->GetNode()->LocalScale().x, 0);
    // 11 frames are about 0.37 s, just over the 0.3 s of the animation.
    RunFrames(11);
    EXPECT_EQ(Events().back(), "PopupA.OnOpen");
    EXPECT_FLOAT_EQ(window->GetNode()->LocalScale().x, 1);

    Windows().CloseWindow<PopupA>();
    // 0.1 s into a closing of 0.3 s. The 20 frames after reopening would be ample for that closing
    // to end, so a missing OnClose shows it was stopped.
    RunFrames(3);
    Windows().OpenWindow<PopupA>();
    RunFrames(20);
    EXPECT_TRUE(window->GetNode()->ActiveSelf());
    EXPECT_EQ(std::count(Events().begin(), Events().end(), "PopupA.OnClose"), 0);
}

TEST_F(WindowMgrTest, CustomAnimationsAreNotImplementedAndOpenAtOnce) {
    Window("PopupA", R"("animType": "Custom")");
    Windows().OpenWindow<PopupA>();
    // The window opens as if it had no animation: OnOpen has run without a single frame, and the
    // log tells that the type is not supported.
    EXPECT_EQ(Events().back(), "PopupA.OnOpen");
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "未实现"));
}

TEST_F(WindowMgrTest, TheMaskSitsDirectlyBehindItsWindowAndStopsPressesToWhatIsBelow) {
    Window("PopupA", R"("windowType": "Modal")");
    Window("PopupB", R"("windowType": "Modal", "mask": true, "closeAnimType": "Alpha", "animTime": 0.2)");
    Window("PopupC", R"("windowType": "Normal", "closeOnEmpty": true)");
    Windows().OpenWindow<PopupC>();
    Windows().OpenWindow<PopupB>();
    Windows().OpenWindow<PopupA>();
    // Reopening puts B in front of A again, its mask right behind it.
    Windows().CloseWindow<PopupB>();
    // 0.33 s, enough for the 0.2 s closing to end, so B is opened anew and not caught half closed.
    RunFrames(10);
    Windows().OpenWindow<PopupB>();
    Node* b = Windows().GetWindow("PopupB")->GetNode();
    Node* mask = Windows().GetWindow("PopupB")->Mask();
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->Parent(), b->Parent());
    // Siblings later in the order are drawn on top, so an index exactly one lower leaves no room
    // for window A between B and its mask.
    EXPECT_EQ(mask->SiblingIndex() + 1, b->SiblingIndex());
    EXPECT_TRUE(mask->ActiveSelf());

    // A press in a corner lands on the mask: the background of window C behind it never hears it.
    EXPECT_EQ(EventSystem::Raycast({10, 10}), mask);
    // The corner lies outside the 400 x 400 panels, and C closes on an empty press, so C would be
    // gone if the press had reached it.
    EventSystem::Press({10, 10});
    EXPECT_TRUE(Windows().IsOpen("PopupC"));

    Windows().CloseWindow<PopupB>();
    // The mask stays for as long as its window is fading and goes away when the closing ends.
    EXPECT_TRUE(mask->ActiveSelf());
    RunFrames(10);
    EXPECT_FALSE(mask->ActiveSelf());
}

TEST_F(WindowMgrTest, APressOnTheEmptyBackgroundClosesAWindowThatAsksForIt) {
    Window("PopupC", R"("closeOnEmpty": true)");
    BaseWindow* window = Windows().OpenWindow<PopupC>();
    ASSERT_NE(window->EmptyClose(), nullptr);
    // As the first child it lies behind the panel, so a press on the panel is taken there and just
    // the area around it closes the window.
    EXPECT_EQ(window->EmptyClose()->SiblingIndex(), 0);
    // Presses are given in screen coordinates, so the middle of the canvas has to be converted
    // first.
    const Vec2 middle = Canvas::CanvasToScreen(Canvas::Size() * 0.5f);

    EventSystem::Press(middle);  // on the panel itself
    EXPECT_TRUE(Windows().IsOpen("PopupC"));
    EventSystem::Press({10, 10});
    EXPECT_FALSE(Windows().IsOpen("PopupC"));
}

TEST_F(WindowMgrTest, ASecondInterfaceRootRemovesItselfAndTheFirstStays) {
    // The address is kept to show at the end that the instance is the very same object. The second
    // root is destroyed while its component is being added, so the pointer AddComponent returns is
    // left unused.
    UIRootTwoD* first = &UIRootTwoD::Instance();
    Node* second = Scene::Get().CreateRoot("UIRoot2D (1)");
    second->AddComponent<UIRootTwoD>();
    EXPECT_TRUE(second->IsDestroyed());
    EXPECT_TRUE(logs.Contains(LogLevel::Info, " UIRoot2D Already Awaked !!! "));
    EXPECT_EQ(&UIRootTwoD::Instance(), first);
}

}  // namespace
}  // namespace sp
