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
#include <mutex>
#include <set>

namespace sp {

class FontLog {
public:
    // A message is logged once, whichever library of the group has it to say.
    void Say(LogRecord record, bool logHere) {
        const std::lock_guard lock(mutex_);
        if (said_.contains(record.text)) return;
        if (!logHere) {
            waiting_.push_back(std::move(record));
            return;
        }
        said_.insert(record.text);
        Log::Write(record.level, record.text);
    }
    void LogWaiting() {
        std::vector<LogRecord> waiting;
        {
            const std::lock_guard lock(mutex_);
            waiting.swap(waiting_);
        }
        for (LogRecord& record : waiting) Say(std::move(record), true);
    }

private:
    std::mutex mutex_;
    std::set<std::string> said_;
    std::vector<LogRecord> waiting_;
};

namespace {

// A text face's file in memory, read once for the whole program by the first thread to ask, which
// every size of the face is opened from; nullptr when it cannot be read. Kept to the very end:
// faces opened from it may be closed by any library, whenever it goes.
const void* FileBytes(FontFace face, std::size_t& size) {
    struct Files {
        std::once_flag read[3];
        void* bytes[3] = {nullptr, nullptr, nullptr};
        std::size_t sizes[3] = {0, 0, 0};
    };
    static Files files;
    const auto i = static_cast<int>(face);
    std::call_once(files.read[i], [&] {
        if (const auto& file = FontLibrary::Located(face)) files.bytes[i] = SDL_LoadFile(file->path.c_str(), &files.sizes[i]);
    });
    size = files.sizes[i];
    return files.bytes[i];
}

// Faces are opened and closed on SDL_ttf's one FreeType library, which allows that on one thread
// at a time only; drawing with faces of one's own needs no lock.
std::mutex& FaceLock() {
    static std::mutex lock;
    return lock;
}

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
    // Set up once: a lookup while another thread sets fontconfig up waits for it instead of
    // reading the whole configuration a second time.
    static std::once_flag setUp;
    static bool ready = false;
    std::call_once(setUp, [] { ready = FcInit(); });
    if (!ready) return std::nullopt;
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

const std::optional<FontFile>& FontLibrary::Located(FontFace face) {
    static std::once_flag looked[3];
    static std::optional<FontFile> files[3];
    const auto i = static_cast<int>(face);
    std::call_once(looked[i], [&] { files[i] = Find(FamilyOf(face)); });
    return files[i];
}

std::jthread FontLibrary::LookUpAhead() {
    try {
        return std::jthread([] {
            for (const FontFace face : {FontFace::Latin, FontFace::Emoji, FontFace::Chinese}) Located(face);
            // Every picture has digits in it.
            std::size_t size = 0;
            FileBytes(FontFace::Latin, size);
        });
    } catch (const std::system_error&) {
        // Without the thread each face is looked up when first needed, as it always could be.
        return {};
    }
}

FontLibrary::FontLibrary() : log_(std::make_shared<FontLog>()) {}

FontLibrary::FontLibrary(std::shared_ptr<FontLog> log) : log_(std::move(log)), logs_(false) {}

FontLibrary::~FontLibrary() {
    const std::lock_guard lock(FaceLock());
    for (auto& [key, font] : open_)
        if (font) TTF_CloseFont(font);
}

void FontLibrary::Error(std::string message) { log_->Say({LogLevel::Error, std::move(message)}, logs_); }

void FontLibrary::LogOtherThreads() { log_->LogWaiting(); }

bool FontLibrary::Has(FontFace face) const {
    // Looked up when first needed: a park in one language never asks for the other face.
    const bool found = Located(face).has_value();
    if (bool& warned = warned_[static_cast<int>(face)]; !found && !warned) {
        warned = true;
        log_->Say({LogLevel::Warning, fmt::format("font \"{}\" is not installed; its texts use another face", FamilyOf(face))}, logs_);
    }
    return found;
}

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
    const FontFile& file = *Located(face);
    // A text face is read into memory once and every size opened from there; opened from the
    // file, each size reads its tables and glyphs with a seek and a read apiece. The emoji face
    // is far larger and is rarely opened this way, so it is read from its file.
    std::size_t size = 0;
    const void* bytes = face != FontFace::Emoji ? FileBytes(face, size) : nullptr;
    TTF_Font* font = nullptr;
    std::string error;
    {
        const std::lock_guard lock(FaceLock());
        font = bytes ? TTF_OpenFontIndexRW(SDL_RWFromConstMem(bytes, static_cast<int>(size)), 1, pixelSize, file.index)
                     : TTF_OpenFontIndex(file.path.c_str(), pixelSize, file.index);
        if (!font) error = TTF_GetError();
        // Bitmaps have nothing to hint, and unhinted the shaper reads each emoji's advance from the
        // metrics table instead of decoding its bitmap once more.
        if (font && face == FontFace::Emoji) TTF_SetFontHinting(font, TTF_HINTING_NONE);
    }
    if (!font) Error(fmt::format("cannot open font {}: {}", file.path.string(), error));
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
            if (Has(FontFace::Emoji)) emojiReader_ = std::make_unique<EmojiReader>(*Located(FontFace::Emoji));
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
