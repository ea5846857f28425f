#pragma once

#include "platform/assets/Sprite.h"
#include "platform/sdl/AheadWorkers.h"
#include "platform/sdl/FontLibrary.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace sp {

enum class TextAlign { Left, Center, Right };

// What a text should look like once drawn.
struct TextStyle {
    int pixelSize = 14;
    Rgba color;
    // Lines wrap at this many pixels (0: only at line breaks).
    int wrapWidth = 0;
    TextAlign align = TextAlign::Left;
    bool operator==(const TextStyle&) const = default;
};

// A text shrunk to fit a box: smaller sizes, a tenth at a time down to `smallest`, until the
// picture is at most width x height pixels. A `smallest` of 0 leaves the text at its size.
struct TextFit {
    float width = 0;
    float height = 0;
    int smallest = 0;
};

// A text a coming draw will ask for, as it will ask for it.
struct TextRequest {
    std::string text;
    TextStyle style;
    TextFit fit;
};

struct TextImage {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
};

// Lays out and draws texts with the library's faces: emoji glyphs in colour scaled to the text
// size, Chinese runs with the Chinese face, the rest with the Latin one.
class TextPainter {
public:
    explicit TextPainter(FontLibrary& fonts) : fonts_(fonts) {}

    // Width in pixels of one line of text.
    int MeasureLine(std::string_view line, int pixelSize);
    // The text split into lines: at line breaks, and between words (or Chinese characters)
    // where a line would grow wider than wrapWidth.
    std::vector<std::string> Wrap(std::string_view text, int pixelSize, int wrapWidth);
    // A new surface with the text drawn (caller frees it); nullptr for an empty text.
    SDL_Surface* Render(std::string_view text, const TextStyle& style);

private:
    SDL_Surface* RenderLine(std::string_view line, const TextStyle& style);

    FontLibrary& fonts_;
};

// Drawn texts kept as textures, so a text that does not change costs one copy per frame. Entries
// not used for a while are freed (the gold counter makes a new text every frame).
class TextCache {
public:
    static constexpr std::uint64_t KEEP_FRAMES = 120;

    TextCache(SDL_Renderer* renderer, FontLibrary& fonts) : renderer_(renderer), fonts_(fonts), painter_(fonts) {}
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    TextImage Get(const std::string& text, const TextStyle& style);
    // The text at the largest size the fit allows, trying sizes as Get does.
    TextImage GetFitted(const std::string& text, TextStyle style, const TextFit& fit);
    // Call once per drawn frame: frees what was not used lately, and what was made ahead but not
    // asked for.
    void EndFrame();

    // Starts drawing the texts of the requests on worker threads, each with faces of its own,
    // while the caller goes on drawing; Get takes them up when asked for them (textures are
    // still made there, on the caller's thread). Done serially by Get, as always, on a single
    // core or for a list too short to share out.
    void Prefetch(const std::vector<TextRequest>& requests);
    std::size_t Size() const { return entries_.size(); }
    TextPainter& Painter() { return painter_; }

private:
    struct Entry {
        TextImage image;
        std::uint64_t lastUsed = 0;
    };
    // One text drawn ahead: its picture at each size its fit tried.
    struct Ahead {
        TextRequest request;
        std::vector<std::pair<TextStyle, SDL_Surface*>> drawn;
    };

    static void BuildKey(const std::string& text, const TextStyle& style, std::string& key);
    SDL_Surface* TakeAhead(const std::string& key);
    void DropAhead();

    SDL_Renderer* renderer_;
    FontLibrary& fonts_;
    TextPainter painter_;
    std::unordered_map<std::string, Entry> entries_;
    std::string key_;
    std::uint64_t frame_ = 0;
    // An entry is filled by a worker and read on this thread only once the workers say it is done.
    std::vector<Ahead> ahead_;
    std::unordered_map<std::string, std::size_t> aheadKeys_;
    // Pictures of finished entries, by key, until asked for.
    std::unordered_map<std::string, SDL_Surface*> aheadReady_;
    AheadWorkers workers_;
};

}  // namespace sp
