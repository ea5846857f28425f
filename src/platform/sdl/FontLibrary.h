#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

typedef struct _TTF_Font TTF_Font;
struct SDL_Surface;

namespace sp {

class EmojiReader;

// The three faces the game's texts need: Latin text, Chinese text and the colour emoji icons.
enum class FontFace { Latin, Chinese, Emoji };

// A stretch of text drawn with one face.
struct TextRun {
    FontFace face;
    std::string text;
    bool operator==(const TextRun&) const = default;
};

struct FontFile {
    std::filesystem::path path;
    int index = 0;  // face inside a collection (.ttc)
};

// Finds each face through fontconfig when first needed and keeps it open per pixel size. Needs TTF started
// (SdlSystem). A face that is not installed is logged once and its text is drawn with another.
class FontLibrary {
public:
    // The colour emoji font holds bitmaps of one size only: it is opened at that size and scaled.
    static constexpr int EMOJI_BITMAP_SIZE = 109;

    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The font file fontconfig gives for exactly this family; nothing when the family is absent
    // (fontconfig would otherwise answer with some other face).
    static std::optional<FontFile> Find(std::string_view family);
    static const char* FamilyOf(FontFace face);

    // Splits a UTF-8 text into emoji runs and text runs; a text run holding any Chinese character
    // is drawn with the Chinese face, which also carries Latin letters.
    static std::vector<TextRun> SplitRuns(std::string_view utf8);

    bool Has(FontFace face) const;
    // The face at a pixel size (the emoji face always at its bitmap size); nullptr when no face
    // can stand in for it.
    TTF_Font* Get(FontFace face, int pixelSize);

    // One emoji (a sprite's glyph) in colour at the face's bitmap size, as an RGBA32 surface the
    // caller frees; nullptr when there is no emoji face or it has no such glyph.
    SDL_Surface* DrawEmoji(const std::string& glyph);
    // The codepoint of a glyph that is one codepoint, maybe with the selector asking for its
    // colour look: one glyph of the face. Sequences (flags, joined emoji) need the text path.
    static std::optional<char32_t> SingleEmoji(const std::string& glyph);
    // The emoji face's file, for a reader on another thread; nothing when it is not installed.
    const std::optional<FontFile>& EmojiFile() const { return File(FontFace::Emoji); }

private:
    mutable std::optional<FontFile> files_[3];
    mutable bool lookedUp_[3] = {false, false, false};
    // The text faces' files in memory (SDL_LoadFile), which their open sizes read.
    void* bytes_[3] = {nullptr, nullptr, nullptr};
    std::size_t sizes_[3] = {0, 0, 0};
    std::map<std::pair<int, int>, TTF_Font*> open_;
    // The emoji face opened directly, for single emoji: its bitmaps are compressed pictures, and
    // the text path decodes each of them three times.
    std::unique_ptr<EmojiReader> emojiReader_;
    bool emojiReaderTried_ = false;

    const std::optional<FontFile>& File(FontFace face) const;
};

}  // namespace sp
