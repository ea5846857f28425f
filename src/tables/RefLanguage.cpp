/*
 * Holds the current language and looks up texts for it, announcing each SetCurLang call by
 * message, even when the language is unchanged.
 */
#include "tables/RefLanguage.h"

#include "core/Send.h"

#include "platform/log/Log.h"

namespace sp {

void RefLanguage::SetCurLang(int lang) {
    // Stored before the message goes out, so a listener that calls GetValue gets the new language.
    curLang = lang;
    Send::SendMsg(SendType::LangChange);
}

bool RefLanguage::IsChinese(int lang) {
    return lang == LANG_CHINESE || lang == LANG_CHINESE_SIMPLIFIED || lang == LANG_CHINESE_TRADITIONAL;
}

std::string RefLanguage::GetValue(const std::string& _key) {
    if (_key.empty()) return "";
    std::string value;
    const auto it = cacheMap.find(_key);
    if (it == cacheMap.end()) {
        Log::Info("error RefLanguage key:" + _key);
    } else {
        const std::string& text = IsChinese(curLang) ? it->second->CN : it->second->Key;
        value.reserve(text.size());
        for (std::size_t i = 0; i < text.size(); ++i) {
            // Backslash plus n, two characters in the cell, become one line break.
            if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
                value += '\n';
                ++i;
            } else {
                value += text[i];
            }
        }
    }
    // A row whose text is empty also shows its key.
    return value.empty() ? _key : value;
}

}  // namespace sp
