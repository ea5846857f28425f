/*
 * Checks the overlay's passing effects in a booted headless game: coin and diamond flights, the
 * sparkle of a park tap, the gift box burst and the banner of a bought ornament. A test sets an
 * effect off by a direct call, a message, a purchase or an input press, lets game time pass, then
 * finds the pooled objects by their clone name among the overlay's children. Positions are
 * compared in canvas coordinates with a small tolerance, and lifetimes are pinned by looking
 * shortly before and after the expected end.
 */
#include "core/Send.h"
#include "economy/CurrencyMgr.h"
#include "economy/FacilityMgr.h"
#include "economy/OfflineMgr.h"
#include "economy/OrnamentsMgr.h"
#include "economy/UpgradeData.h"
#include "park/ParkScene.h"
#include "platform/device/Vibration.h"
#include "platform/headless/HeadlessAudio.h"
#include "platform/headless/HeadlessVibration.h"
#include "platform/input/Input.h"
#include "platform/look/BoxCollider.h"
#include "platform/look/Camera.h"
#include "platform/look/ParticleEffect.h"
#include "platform/scene/Node.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/GameHarness.h"
#include "ui/CollectWindow.h"
#include "ui/EffectWindow.h"
#include "ui/MainWindow.h"
#include "ui/WindowMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace sp {
namespace {

using Options = GameHarness::Options;

constexpr const char* OVERLAY = "EffectWindow";

Node* Overlay() { return WindowMgr::Instance().GetWindow(OVERLAY)->GetNode(); }

// The pooled objects of a template that the overlay shows now.
std::vector<Node*> Shown(const std::string& templateName) {
    std::vector<Node*> shown;
    // Only direct children count, and an inactive clone is one resting in the pool. The result
    // keeps the child order, which the flight test relies on when it takes index 1.
    for (const auto& child : Overlay()->Children())
        if (child->Name() == templateName + "(Clone)" && child->ActiveSelf()) shown.push_back(child.get());
    return shown;
}

// Gives the node's local origin in canvas units, not the centre of its rectangle.
Vec2 CanvasOf(const Node* node) { return RectTransform::LocalToCanvas(node).Apply({0, 0}); }

float Distance(const Vec2& a, const Vec2& b) { return std::hypot(a.x - b.x, a.y - b.y); }

double GoldGained(GameHarness& game) {
    double sum = 0;
    // Adds up gains alone, so a payment cannot hide one: changes of +50 and -20 give 50. It covers
    // the messages since the bus was last cleared.
    for (const auto& m : game.Bus().Messages())
        if (m.type == SendType::GoldChange && m.payload.Get<double>(0) > 0) sum += m.payload.Get<double>(0);
    return sum;
}

Vec2 ParkPointOnScreen(const std::string& area) {
    const Node* node = ParkScene::FindInParks("Park1/TapAreas/" + area);
    // Takes the centre of the area's collider through the main camera and drops the depth, so the
    // result can be fed to Input as a press.
    const Vec3 screen = Camera::Main()->WorldToScreenPoint(node->GetComponent<BoxCollider>()->WorldBox().center);
    return {screen.x, screen.y};
}

// The target is a pointer to MainWindow's static node pointer, so the list can be built before
// Boot and the icon is read only once the game is up.
struct FlightKind {
    const char* name;
    void (EffectWindow::*show)(const Vec3&, std::function<void()>);
    Node** target;
};

TEST(EffectWindowTest, SeveralFlightsAtOnceEachLandOnTheirIconAndRunTheirActionOnceAfterOnePointSevenSeconds) {
    const std::vector<FlightKind> kinds = {{EffectWindow::COINS, &EffectWindow::OnShowCoin, &MainWindow::TranCoin},
                                           {EffectWindow::DIAMONDS, &EffectWindow::OnShowDiamond, &MainWindow::TranDiamond}};
    for (const FlightKind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        GameHarness game;
        game.Boot();
        EffectWindow* overlay = EffectWindow::Instance();
        std::vector<int> landed(3, 0);
        // The starts are x = 300, 500 and 700 at y = 600, so the second flight is expected at
        // {500, 600}.
        for (int i = 0; i < 3; ++i)
            (overlay->*kind.show)(Vec3(300.0f + 200.0f * i, 600.0f, 0.0f), [&landed, i] { ++landed[i]; });
        game.Tick();
        ASSERT_EQ(Shown(kind.name).size(), 3u) << "each flight has its own pooled object";
        EXPECT_LT(Distance(CanvasOf(Shown(kind.name)[1]), {500, 600}), 1.0f) << "a flight starts where it is told";

        // At 1.6 seconds the pieces already sit on the icon and no action has run; the 0.1 seconds
        // that follow complete the 1.7.
        game.AdvanceSeconds(1.6);
        const Vec2 icon = CanvasOf(*kind.target);
        for (Node* flight : Shown(kind.name))
            for (const auto& piece : flight->Children()) EXPECT_LT(Distance(CanvasOf(piece.get()), icon), 1.0f);
        EXPECT_EQ(landed, std::vector<int>(3, 0)) << "the pieces pause on the icon first";

        game.AdvanceSeconds(0.1);
        EXPECT_EQ(landed, std::vector<int>(3, 1));
        EXPECT_TRUE(Shown(kind.name).empty()) << "landed flights go back to the pool";
        game.AdvanceSeconds(2);
        EXPECT_EQ(landed, std::vector<int>(3, 1));
    }
}

TEST(EffectWindowTest, ACollectPaysAtOnceAndItsCoinsFlyFromTheWindowThatHasClosed) {
    // With the tutorial over, so its spotlight lets every press through.
    GameHarness::SavedValues saved;
    for (int id = 0; id <= 16; ++id) saved.emplace_back("GuideKey" + std::to_string(id), 1);
    GameHarness game(Options::WithSaved(saved));
    game.Boot();
    const double earn = OfflineMgr::Instance().GetEarn();
    CollectWindow::Instance()->SetData(CollectType::RewardCoin, earn);
    game.AdvanceSeconds(0.5);
    // The mask is measured while the window is open, because the press below closes it and the
    // coins must still start from there.
    const Vec2 mask = CanvasOf(game.UiNode("CollectWindow", "mask"));
    game.Bus().Clear();

    ASSERT_TRUE(game.Press("CollectWindow", "Bg/BtnClose"));
    game.Tick();
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("CollectWindow"));
    EXPECT_DOUBLE_EQ(GoldGained(game), earn) << "the ring gift is paid before its coins fly";
    ASSERT_EQ(Shown(EffectWindow::COINS).size(), 1u);
    EXPECT_LT(Distance(CanvasOf(Shown(EffectWindow::COINS)[0]), mask), 1.0f);

    // Two seconds outlast the 1.7 of a flight, so a payment made on landing would show up in the
    // sum.
    game.AdvanceSeconds(2);
    EXPECT_TRUE(Shown(EffectWindow::COINS).empty());
    EXPECT_DOUBLE_EQ(GoldGained(game), earn) << "the flight pays nothing more";
}

TEST(EffectWindowTest, ATapOnTheParkSparklesWhereItLandsWithAClickAndALightBuzz) {
    // Declared before the game so that it is destroyed after it, as the vibration device is given
    // its address.
    HeadlessVibration vibration;
    GameHarness game;
    game.Boot();
    VibrationDevice::Set(&vibration);
    // The run's own silent audio, which remembers what it was asked to play.
    auto& audio = dynamic_cast<HeadlessAudio&>(AudioBackend::Get());
    // Both presses below fall under this one count, so the expected single click also shows that
    // the press beside the areas made no sound.
    audio.ClearRequests();

    Input::FeedPress({2, 2});
    game.Tick();
    EXPECT_TRUE(Shown(EffectWindow::CLICK_EFFECT).empty()) << "a press beside the tap areas shows nothing";

    const Vec2 screen = ParkPointOnScreen("QueueArea");
    Input::FeedPress(screen);
    game.Tick();
    const auto sparkles = Shown(EffectWindow::CLICK_EFFECT);
    ASSERT_EQ(sparkles.size(), 1u);
    EXPECT_LT(Distance(CanvasOf(sparkles[0]), Canvas::ScreenToCanvas(screen)), 1.0f);
    EXPECT_TRUE(sparkles[0]->GetComponent<ParticleEffect>()->IsPlaying());
    EXPECT_EQ(std::count_if(audio.Requests().begin(), audio.Requests().end(),
                            [](const HeadlessAudio::Request& r) { return r.clip == "Click"; }),
              1);
    EXPECT_EQ(vibration.Requests(), std::vector<HapticType>{HapticType::LightImpact});

    game.AdvanceSeconds(0.55);
    EXPECT_TRUE(Shown(EffectWindow::CLICK_EFFECT).empty()) << "gone after half a second";
}

TEST(EffectWindowTest, TheGiftBoxBurstPlaysInTheMiddleForTwoSeconds) {
    GameHarness game;
    game.Boot();
    Send::SendMsg(SendType::CloseCollectWindow);
    game.Tick();
    const auto boxes = Shown(EffectWindow::GIFT_BOX);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_LT(Distance(CanvasOf(boxes[0]), CanvasOf(Overlay())), 1.0f);
    // The loop would pass on an empty list, so the count of two after it makes sure there was
    // something to check.
    for (const ParticleEffect* effect : boxes[0]->Find("Collect")->GetComponentsInChildren<ParticleEffect>(true))
        EXPECT_TRUE(effect->IsPlaying());
    EXPECT_EQ(boxes[0]->Find("Collect")->GetComponentsInChildren<ParticleEffect>(true).size(), 2u);
    // The burst is still up after 1.9 seconds and gone after 2.1, which brackets its two seconds.
    game.AdvanceSeconds(1.9);
    EXPECT_EQ(Shown(EffectWindow::GIFT_BOX).size(), 1u);
    game.AdvanceSeconds(0.2);
    EXPECT_TRUE(Shown(EffectWindow::GIFT_BOX).empty());
    for (const auto& record : game.Logs().Records())
        EXPECT_EQ(record.text.find("unknown component type"), std::string::npos) << record.text;
}

struct PurchaseCase {
    const char* what;
    bool ornament;
    const char* key;
    const char* banner;  // "" when no banner shows
};

TEST(EffectWindowTest, ABoughtOrnamentShowsItsBannerWhichFliesToItUnlessATouchEndsIt) {
    const std::vector<PurchaseCase> cases = {{"tree", true, "0", "Unlock New Tree!"},
                                             {"queue", false, FacilityMgr::QUEUE, ""}};
    for (const PurchaseCase& c : cases) {
        for (const bool touched : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (touched ? " touched" : ""));
            GameHarness game(Options::WithSaved({{"Gold", std::string("1e9")}, {"Grade", std::int32_t{10}}}));
            game.Boot();
            UpgradeData* item = c.ornament ? OrnamentsMgr::Instance().GetOrnamentDataByName(0, c.key)
                                           : FacilityMgr::Instance().GetFacilityDataByName(0, c.key);
            ASSERT_NE(item, nullptr);
            item->TryUpgrade();
            ASSERT_EQ(item->level(), 1);
            game.Tick();
            if (*c.banner == '\0') {
                EXPECT_FALSE(game.IsShown(OVERLAY, "OrnamentsUnlock"));
                // Without a banner there is nothing to touch, so the second run of this case is
                // skipped.
                break;
            }
            ASSERT_TRUE(game.IsShown(OVERLAY, "OrnamentsUnlock"));
            EXPECT_EQ(game.TextOf(OVERLAY, "OrnamentsUnlock/bg (1)/Text"), c.banner);
            const Image* icon = game.UiNode(OVERLAY, "OrnamentsUnlock/bg/ImaOrnament")->GetComponent<Image>();
            ASSERT_TRUE(icon->GetSprite().has_value());
            EXPECT_EQ(icon->GetSprite()->name, item->ImgName());
            if (touched) {
                game.AdvanceSeconds(1.5);
                Input::FeedPress({2, 2});
                game.Tick();
                EXPECT_FALSE(game.IsShown(OVERLAY, "OrnamentsUnlock"));
                // That makes 4.5 seconds in all, past the 4.35 by which an untouched banner is
                // gone, so a sequence that went on in the background would have had time to show
                // it again.
                game.AdvanceSeconds(3);
                EXPECT_FALSE(game.IsShown(OVERLAY, "OrnamentsUnlock")) << "the stopped banner stays away";
                continue;
            }
            game.AdvanceSeconds(3.05);
            Node* tree = OrnamentsMgr::Instance().GetTree(0, 1);
            ASSERT_NE(tree, nullptr);
            // The tree stands in the park and the banner on the canvas, so the tree's position
            // goes through the camera before the two are compared.
            const Vec2 ornament = Canvas::WorldToCanvas(*Camera::Main(), tree->Position());
            EXPECT_LT(Distance(CanvasOf(game.UiNode(OVERLAY, "OrnamentsUnlock")), ornament), 2.0f)
                << "the banner has flown to the ornament";
            game.AdvanceSeconds(1.3);
            EXPECT_FALSE(game.IsShown(OVERLAY, "OrnamentsUnlock"));
        }
    }
}

}  // namespace
}  // namespace sp
