#include "platform/sdl/FontLibrary.h"

#include "platform/log/Log.h"
#include "platform/sdl/EmojiReader.h"
#include "platform/sdl/Utf8.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <cstring>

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

FontLibrary::FontLibrary() = default;

FontLibrary::~FontLibrary() {
    for (auto& [key, font] : open_) TTF_CloseFont(font);
    for (void* bytes : bytes_) SDL_free(bytes);
}

const std::optional<FontFile>& FontLibrary::File(FontFace face) const {
    // Looked up when first needed: a park in one language never asks for the other face.
    const auto i = static_cast<int>(face);
    if (!lookedUp_[i]) {
        lookedUp_[i] = true;
        files_[i] = Find(FamilyOf(face));
        if (!files_[i]) Log::Warning("font \"{}\" is not installed; its texts use another face", FamilyOf(face));
    }
    return files_[i];
}

bool FontLibrary::Has(FontFace face) const { return File(face).has_value(); }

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
    const auto i = static_cast<int>(face);
    const FontFile& file = *files_[i];
    // A text face is read into memory once and every size opened from there; opened from the
    // file, each size reads its tables and glyphs with a seek and a read apiece. The emoji face
    // is far larger and is rarely opened this way, so it is read from its file.
    if (face != FontFace::Emoji && !bytes_[i]) bytes_[i] = SDL_LoadFile(file.path.c_str(), &sizes_[i]);
    TTF_Font* font = bytes_[i] ? TTF_OpenFontIndexRW(SDL_RWFromConstMem(bytes_[i], static_cast<int>(sizes_[i])), 1, pixelSize, file.index)
                               : TTF_OpenFontIndex(file.path.c_str(), pixelSize, file.index);
    if (!font) Log::Error("cannot open font {}: {}", file.path.string(), TTF_GetError());
    // Bitmaps have nothing to hint, and unhinted the shaper reads each emoji's advance from the
    // metrics table instead of decoding its bitmap once more.
    if (font && face == FontFace::Emoji) TTF_SetFontHinting(font, TTF_HINTING_NONE);
    open_[key] = font;
    return font;
}

std::optional<char32_t> FontLibrary::SingleEmoji(const std::string& glyph) {
    if (glyph.empty()) return std::nullopt;
    std::size_t next = 0;
    const char32_t first = NextCodepoint(glyph, next);
    std::size_t after = next;
    if (next == glyph.size() || (NextCodepoint(glyph, after) == 0xFE0F && after == glyph.size())) return first;
    return std::nullopt;
}

SDL_Surface* FontLibrary::DrawEmoji(const std::string& glyph) {
    if (glyph.empty()) return nullptr;
    if (const auto single = SingleEmoji(glyph)) {
        if (!emojiReaderTried_) {
            emojiReaderTried_ = true;
            if (Has(FontFace::Emoji)) emojiReader_ = std::make_unique<EmojiReader>(*File(FontFace::Emoji));
        }
        if (emojiReader_)
            if (SDL_Surface* drawn = emojiReader_->Draw(*single)) return drawn;
    }
    TTF_Font* font = Get(FontFace::Emoji, EMOJI_BITMAP_SIZE);
    SDL_Surface* drawn = font ? TTF_RenderUTF8_Blended(font, glyph.c_str(), SDL_Color{255, 255, 255, 255}) : nullptr;
    SDL_Surface* converted = drawn ? SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    SDL_FreeSurface(drawn);
    return converted;
}

}  // namespace sp
