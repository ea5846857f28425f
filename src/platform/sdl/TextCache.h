#pragma once

#include "platform/assets/Sprite.h"
#include "platform/sdl/FontLibrary.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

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

    TextCache(SDL_Renderer* renderer, FontLibrary& fonts) : renderer_(renderer), painter_(fonts) {}
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    TextImage Get(const std::string& text, const TextStyle& style);
    // Call once per drawn frame: frees what was not used lately.
    void EndFrame();
    std::size_t Size() const { return entries_.size(); }
    TextPainter& Painter() { return painter_; }

private:
    struct Entry {
        TextImage image;
        std::uint64_t lastUsed = 0;
    };

    SDL_Renderer* renderer_;
    TextPainter painter_;
    std::unordered_map<std::string, Entry> entries_;
    std::string key_;
    std::uint64_t frame_ = 0;
};

}  // namespace sp
