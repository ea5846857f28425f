#include "platform/sdl/FontLibrary.h"

#include "platform/log/Log.h"
#include "platform/sdl/Utf8.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>

namespace sp {

namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

bool IsEmoji(char32_t cp) {
    return (cp >= 0x1F000 && cp <= 0x1FAFF) || (cp >= 0x2600 && cp <= 0x27BF) || (cp >= 0x2B00 && cp <= 0x2BFF) ||
           (cp >= 0x2190 && cp <= 0x21FF) || cp == 0x2139 || (cp >= 0x231A && cp <= 0x23FF);
}

// Joiners and modifiers that belong to the emoji before them.
bool IsEmojiJoiner(char32_t cp) { return cp == 0x200D || cp == 0xFE0F || cp == 0x20E3 || (cp >= 0x1F3FB && cp <= 0x1F3FF); }

}  // namespace

const char* FontLibrary::FamilyOf(FontFace face) {
    switch (face) {
        case FontFace::Latin: return "DejaVu Sans";
        case FontFace::Chinese: return "WenQuanYi Micro Hei";
        case FontFace::Emoji: return "Noto Color Emoji";
    }
    return "DejaVu Sans";
}

std::optional<FontFile> FontLibrary::Find(std::string_view family) {
    if (!FcInit()) return std::nullopt;
    const std::string name(family);
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name.c_str()));
    if (!pattern) return std::nullopt;
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return std::nullopt;
    std::optional<FontFile> found;
    FcChar8* file = nullptr;
    FcChar8* matchedFamily = nullptr;
    int index = 0;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
        FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch) {
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        // A collection lists several family names; any of them matching counts.
        bool same = false;
        FcChar8* alias = nullptr;
        for (int k = 0; FcPatternGetString(match, FC_FAMILY, k, &alias) == FcResultMatch; ++k)
            same = same || Lower(reinterpret_cast<const char*>(alias)) == Lower(family);
        if (same) found = FontFile{reinterpret_cast<const char*>(file), index};
    }
    FcPatternDestroy(match);
    return found;
}

std::vector<TextRun> FontLibrary::SplitRuns(std::string_view utf8) {
    std::vector<TextRun> runs;
    bool chinese = false;
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t start = i;
        const char32_t cp = NextCodepoint(utf8, i);
        const bool emoji = IsEmoji(cp) || (IsEmojiJoiner(cp) && !runs.empty() && runs.back().face == FontFace::Emoji);
        const FontFace face = emoji ? FontFace::Emoji : FontFace::Latin;
        const bool sameKind = !runs.empty() && ((runs.back().face == FontFace::Emoji) == emoji);
        if (!sameKind) {
            if (!runs.empty() && runs.back().face != FontFace::Emoji && chinese) runs.back().face = FontFace::Chinese;
            chinese = false;
            runs.push_back({face, {}});
        }
        if (!emoji && IsChineseCodepoint(cp)) chinese = true;
        runs.back().text.append(utf8.substr(start, i - start));
    }
    if (!runs.empty() && runs.back().face != FontFace::Emoji && chinese) runs.back().face = FontFace::Chinese;
    return runs;
}

FontLibrary::FontLibrary() {
    for (FontFace face : {FontFace::Latin, FontFace::Chinese, FontFace::Emoji}) {
        auto& file = files_[static_cast<int>(face)];
        file = Find(FamilyOf(face));
        if (!file) Log::Warning("font \"{}\" is not installed; its texts use another face", FamilyOf(face));
    }
}

FontLibrary::~FontLibrary() {
    for (auto& [key, font] : open_) TTF_CloseFont(font);
}

bool FontLibrary::Has(FontFace face) const { return files_[static_cast<int>(face)].has_value(); }

TTF_Font* FontLibrary::Get(FontFace face, int pixelSize) {
    if (!Has(face)) {
        // Chinese falls back to the Latin face (boxes are better than nothing) and the other
        // way round; emoji have no stand-in.
        if (face == FontFace::Emoji) return nullptr;
        face = face == FontFace::Latin ? FontFace::Chinese : FontFace::Latin;
        if (!Has(face)) return nullptr;
    }
    if (face == FontFace::Emoji) pixelSize = EMOJI_BITMAP_SIZE;
    pixelSize = std::clamp(pixelSize, 1, 512);
    const auto key = std::make_pair(static_cast<int>(face), pixelSize);
    if (auto it = open_.find(key); it != open_.end()) return it->second;
    const FontFile& file = *files_[static_cast<int>(face)];
    TTF_Font* font = TTF_OpenFontIndex(file.path.c_str(), pixelSize, file.index);
    if (!font) Log::Error("cannot open font {}: {}", file.path.string(), TTF_GetError());
    open_[key] = font;
    return font;
}

}  // namespace sp
