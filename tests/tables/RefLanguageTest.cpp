#include "tables/RefLanguage.h"

#include "support/FreshRunTest.h"
#include "tables/D2TableMgr.h"

#include <gtest/gtest.h>

namespace sp {
namespace {

class RefLanguageTest : public FreshRunTest {
protected:
    void SetUp() override {
        const auto table = D2TableMgr::LoadTableByText(
            "language", "texts\nKey\tCN\nHello\\nWorld\t你好\\n世界\nMax\t\nfor {0} min\t持续{0}分钟\n", 2, 3);
        D2TableMgr::LoadByTable(RefLanguage::cacheMap, table);
    }
};

TEST_F(RefLanguageTest, EnglishShowsTheKeyWithLineBreaks) {
    RefLanguage::SetCurLang(RefLanguage::LANG_ENGLISH);
    EXPECT_EQ(RefLanguage::GetValue("Hello\\nWorld"), "Hello\nWorld");
}

TEST_F(RefLanguageTest, EveryChineseCodeShowsTheTranslation) {
    for (int code : {RefLanguage::LANG_CHINESE, RefLanguage::LANG_CHINESE_SIMPLIFIED,
                     RefLanguage::LANG_CHINESE_TRADITIONAL}) {
        RefLanguage::SetCurLang(code);
        EXPECT_EQ(RefLanguage::CurLang(), code);
        EXPECT_EQ(RefLanguage::GetValue("Hello\\nWorld"), "你好\n世界") << code;
    }
}

TEST_F(RefLanguageTest, EmptyTranslationFallsBackToTheKeySilently) {
    RefLanguage::SetCurLang(RefLanguage::LANG_CHINESE_SIMPLIFIED);
    LogCapture log;
    EXPECT_EQ(RefLanguage::GetValue("Max"), "Max");
    EXPECT_TRUE(log.Records().empty());
}

TEST_F(RefLanguageTest, MissingKeyIsShownAndLoggedAtInformationLevel) {
    LogCapture log;
    EXPECT_EQ(RefLanguage::GetValue("Nope"), "Nope");
    EXPECT_TRUE(log.Contains(LogLevel::Info, "error RefLanguage key:Nope"));
    EXPECT_EQ(RefLanguage::GetValue(""), "");
}

TEST_F(RefLanguageTest, GetValueParamFormatsTheLocalisedText) {
    RefLanguage::SetCurLang(RefLanguage::LANG_CHINESE_SIMPLIFIED);
    EXPECT_EQ(RefLanguage::GetValueParam("for {0} min", 15), "持续15分钟");
    RefLanguage::SetCurLang(RefLanguage::LANG_ENGLISH);
    EXPECT_EQ(RefLanguage::GetValueParam("for {0} min", 5), "for 5 min");
}

}  // namespace
}  // namespace sp
