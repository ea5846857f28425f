#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace sp {

// How a sprite is drawn: an emoji glyph from the colour emoji font, a plain shape, or an image file.
enum class SpriteKind { Emoji, Shape, Image };

enum class SpriteShape { None, Rect, RoundRect, Circle, Ring, Triangle };

struct Rgba {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Rgba&) const = default;
};

struct SpriteSize {
    int width = 0;
    int height = 0;
    constexpr bool operator==(const SpriteSize&) const = default;
};

// What a sprite of an atlas manifest says; the front end turns it into pixels.
struct Sprite {
    std::string name;
    std::string pack;
    SpriteKind kind = SpriteKind::Shape;
    std::string glyph;                  // Emoji: the UTF-8 text of the glyph
    SpriteShape shape = SpriteShape::None;  // Shape
    Rgba color;                         // fill of a shape, tint of a glyph or an image
    float corner = 0.25f;               // RoundRect: corner radius, fraction of the shorter side
    float thickness = 0.2f;             // Ring: width of the ring, fraction of the shorter side
    std::filesystem::path file;         // Image: the PNG file, absolute
    std::optional<SpriteSize> size;     // natural size in pixels, when the manifest gives one
};

}  // namespace sp
