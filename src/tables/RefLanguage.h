#pragma once

#include "tables/RefTable.h"

#include "core/Utility.h"

#include <string>

namespace sp {

// A localised text: the English text is the key, CN its Chinese translation.
class RefLanguage : public RefTable<RefLanguage, std::string> {
public:
    // Device-language codes the game tells apart.
    static constexpr int LANG_CHINESE = 6;
    static constexpr int LANG_CHINESE_SIMPLIFIED = 40;
    static constexpr int LANG_CHINESE_TRADITIONAL = 41;
    static constexpr int LANG_ENGLISH = 10;

    std::string Key;
    std::string CN;

    std::string GetFirstKeyName() const override { return "Key"; }
    void LoadByLine(const ColumnMap& columns, int lineNumber) override {
        RefBase::LoadByLine(columns, lineNumber);
        Key = GetString("Key");
        CN = GetString("CN");
    }

    static int CurLang() { return curLang; }
    static void SetCurLang(int lang);
    static bool IsChinese(int lang);

    // The text of a key in the current language, with "\n" sequences turned into line breaks; the
    // key itself when the table has no text for it.
    static std::string GetValue(const std::string& _key);

    // GetValue used as a composite format ({0}, {1}, ...) with the given values.
    template <typename First, typename... Rest>
    static std::string GetValueParam(const std::string& _key, const First& first, const Rest&... rest) {
        return Utility::Text::Format(GetValue(_key), first, rest...);
    }

private:
    inline static int curLang = LANG_ENGLISH;
};

}  // namespace sp
