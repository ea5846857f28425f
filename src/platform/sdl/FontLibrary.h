#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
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

// What the libraries of several threads have to say, each message logged once, on the thread that logs.
class FontLog;

// Finds each face through fontconfig when first needed and keeps it open per pixel size. Needs TTF started
// (SdlSystem). A face that is not installed is logged once and its text is drawn with another.
// A library and its faces belong to one thread; a thread of its own gets a library of its own,
// which leaves its messages to another's log.
class FontLibrary {
public:
    // The colour emoji font holds bitmaps of one size only: it is opened at that size and scaled.
    static constexpr int EMOJI_BITMAP_SIZE = 109;

    FontLibrary();
    // A library for another thread, whose messages join `log` (another library's) and wait until
    // that library's LogOtherThreads.
    explicit FontLibrary(std::shared_ptr<FontLog> log);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The font file fontconfig gives for exactly this family; nothing when the family is absent
    // (fontconfig would otherwise answer with some other face).
    static std::optional<FontFile> Find(std::string_view family);
    static const char* FamilyOf(FontFace face);
    // The file of a face, looked up once for the whole program (fontconfig is slow to ask, and
    // the installed fonts do not change under a running game); safe from any thread.
    static const std::optional<FontFile>& Located(FontFace face);
    // Looks every face up on a thread of its own (fontconfig's set-up first, which reads its whole
    // configuration) and reads the Latin face's file, so the first picture finds them ready; a
    // lookup asked for meanwhile waits for that face only. The thread ends on its own; the caller
    // joins it before unloading.
    static std::jthread LookUpAhead();

    // Where a library on another thread leaves its messages for this one.
    const std::shared_ptr<FontLog>& SharedLog() const { return log_; }
    // Logs what libraries on other threads sharing this one's log had to say; call where logging is safe.
    void LogOtherThreads();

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
    const std::optional<FontFile>& EmojiFile() const { return Located(FontFace::Emoji); }

private:
    std::shared_ptr<FontLog> log_;
    // Whether this library logs itself, or leaves its messages to the one whose log it shares.
    bool logs_ = true;
    mutable bool warned_[3] = {false, false, false};  // that a face is missing
    std::map<std::pair<int, int>, TTF_Font*> open_;
    // The emoji face opened directly, for single emoji: its bitmaps are compressed pictures, and
    // the text path decodes each of them three times.
    std::unique_ptr<EmojiReader> emojiReader_;
    bool emojiReaderTried_ = false;

    void Error(std::string message);
};

}  // namespace sp
