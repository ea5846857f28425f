#include "tables/LangProxy.h"

#include "platform/scene/Node.h"
#include "platform/ui/Text.h"
#include "support/FreshRunTest.h"
#include "support/HeapCount.h"
#include "tables/D2TableMgr.h"
#include "tables/RefLanguage.h"

#include <gtest/gtest.h>

namespace sp {
namespace {

class LangProxyTest : public FreshRunTest {
protected:
    void SetUp() override {
        const auto table = D2TableMgr::LoadTableByText("language", "texts\nKey\tCN\nLEVEL UP\t升级\n", 2, 3);
        D2TableMgr::LoadByTable(RefLanguage::cacheMap, table);
    }
};

// A label under a button that stays hidden until late in a game, its text attached before or
// after the proxy, as templates may list them.
TEST_F(LangProxyTest, ALabelShownLateIsLocalisedOnItsFirstFrameWithoutAllocating) {
    for (const bool textFirst : {true, false}) {
        Node* button = Scene::Get().CreateRoot("btnLevelUp");
        button->SetActive(false);
        Node* label = button->AddChild("label");
        auto addText = [label] { label->AddComponent<Text>()->SetText("LEVEL UP"); };
        if (textFirst) addText();
        label->AddComponent<LangProxy>();
        if (!textFirst) addText();
        Text* text = label->GetComponent<Text>();
        RunFrames(2);

        // A change of language while hidden waits for the label's first frame.
        RefLanguage::SetCurLang(RefLanguage::LANG_CHINESE_SIMPLIFIED);
        EXPECT_EQ(text->GetText(), "LEVEL UP");
        button->SetActive(true);
        EXPECT_EQ(HeapAllocationsDuring([this] { Frame(); }), 0) << textFirst;
        EXPECT_EQ(text->GetText(), "升级") << textFirst;

        RefLanguage::SetCurLang(RefLanguage::LANG_ENGLISH);
        EXPECT_EQ(text->GetText(), "LEVEL UP") << textFirst;
        button->Destroy();
        Frame();
    }
}

}  // namespace
}  // namespace sp
