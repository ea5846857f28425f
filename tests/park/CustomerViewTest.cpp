/*
 * Drives one CustomerView on a fresh scene and judges it by the nodes it leaves under the object
 * pool. Payments and splashes appear there as children, become inactive once enough frames have
 * run, and can then serve again. The resources must be written before the effects that use them
 * are requested, so the fixture stores the pop-up and the atlas first and the splash test adds its
 * own files before preparing them.
 */
#include "park/CustomerView.h"

#include "app/GameComponents.h"
#include "core/ObjectPool.h"
#include "economy/RoleInfo.h"
#include "platform/motion/NodeRef.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/FreshRunTest.h"
#include "support/ScratchResources.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace sp {
namespace {

// A file that cannot be opened gives an empty string instead of an error here.
std::string ReadSource(const std::string& relative) {
    std::ifstream in(std::string(SP_SOURCE_DIR) + "/" + relative);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The real coin pop-up (its icon starts on cap01) and a small cap atlas.
class CustomerViewTest : public FreshRunTest {
protected:
    void SetUp() override {
        FreshRunTest::SetUp();
        RegisterGameComponents();
        res.Write("Prefab/FX/money.json", ReadSource("resources/Prefab/FX/money.json"));
        res.Write("Atlas/Charicon_small/atlas.json", R"({"cap01": "🧢", "cap02": "👒", "cap03": "🎩"})");
        ObjectPool::Instance().Init();
        view = Scene::Get().CreateRoot("visitor")->AddComponent<CustomerView>();
    }

    // The icon of the pop-up the last payment showed.
    Node* LastIcon() const {
        // The newest pop-up is the last child as long as no earlier one has been returned for
        // reuse, which holds while payments follow each other without frames in between.
        const auto& shown = ObjectPool::Instance().GetTrans()->Children();
        return shown.empty() ? nullptr : shown.back()->Find("txtCoin/Canvas/Icon");
    }

    test::ScratchResources res;
    CustomerView* view = nullptr;
};

TEST_F(CustomerViewTest, TheCoinIconShowsTheCapOfTheCharacterThatPaid) {
    struct Case {
        std::optional<int> characterId;
        const char* sprite;  // nullptr: the icon is hidden
    };
    // A character's cap number is its id plus one: id 2 expects cap03. Id 0 expects the sprite the
    // prefab starts with, so ids 1 and 2 are the ones that prove a change.
    const Case cases[] = {{2, "cap03"}, {0, "cap01"}, {1, "cap02"}, {std::nullopt, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.characterId ? "character " + std::to_string(*c.characterId) : "no character");
        const std::optional<RoleInfo> info = c.characterId ? std::optional<RoleInfo>(RoleInfo(*c.characterId)) : std::nullopt;
        view->Pay(40, info ? &*info : nullptr);
        Node* icon = LastIcon();
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->ActiveSelf(), c.sprite != nullptr);
        if (!c.sprite) continue;
        const auto& sprite = icon->GetComponent<Image>()->GetSprite();
        ASSERT_TRUE(sprite.has_value());
        EXPECT_EQ(sprite->pack, "Charicon_small");
        EXPECT_EQ(sprite->name, c.sprite);
    }
}

TEST_F(CustomerViewTest, ThePopUpGoesBackToThePoolAfterASecondAndTheNextPaymentReusesIt) {
    view->Pay(40, nullptr);
    Node* first = ObjectPool::Instance().GetTrans()->Children().back().get();
    // Tells whether the node still exists, so that the raw pointer is not used after a destroyed
    // pop-up.
    const NodeRef kept(first);
    // After 15 frames the pop-up still shows; after 35 in total it must be inactive yet alive.
    RunFrames(15);
    EXPECT_TRUE(first->ActiveSelf());
    RunFrames(20);
    ASSERT_TRUE(kept.Alive());
    EXPECT_FALSE(first->ActiveSelf());

    view->Pay(55, nullptr);
    EXPECT_TRUE(first->ActiveSelf());
    EXPECT_EQ(ObjectPool::Instance().GetTrans()->ChildCount(), 1u);
    EXPECT_EQ(first->Find("txtCoin")->GetComponent<Text>()->GetText(), "+55");
}

TEST_F(CustomerViewTest, SplashesPreparedAtSetUpServeTheDropsWithoutNewOnes) {
    for (int kind = 1; kind <= 4; ++kind) {
        const std::string file = "Prefab/FX/spray_inpool_" + std::to_string(kind) + ".json";
        res.Write(file, ReadSource("resources/" + file));
    }
    CustomerView::PrepareEffects();
    // A reference to the live child list, so its size grows if a drop creates a node; the count
    // taken next stays fixed.
    const auto& pooled = ObjectPool::Instance().GetTrans()->Children();
    const std::size_t prepared = pooled.size();
    ASSERT_GE(prepared, 4u);
    for (const auto& effect : pooled) {
        EXPECT_FALSE(effect->ActiveSelf()) << effect->Name();
        EXPECT_EQ(effect->Name().rfind("spray_inpool_", 0), 0u) << effect->Name();
    }
    // No frames run between the drops, so all four splashes are wanted at once.
    for (int drop = 0; drop < 4; ++drop) view->OnDropWater();
    EXPECT_EQ(pooled.size(), prepared);
    RunFrames(40);
    for (const auto& effect : pooled) EXPECT_FALSE(effect->ActiveSelf()) << effect->Name();
}

}  // namespace
}  // namespace sp
