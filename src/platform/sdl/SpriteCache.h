#pragma once

#include "platform/assets/Sprite.h"

#include <cstdint>
#include <string>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace sp {

class FontLibrary;

// A new white surface of the shape with smooth edges (the colour is applied when drawing), of
// exactly width x height pixels. Triangles point up.
SDL_Surface* RasterizeShape(SpriteShape shape, int width, int height, float corner, float thickness);

// Turns sprites into textures and keeps them: shapes at the size they are drawn, emoji glyphs and
// image files at the power-of-two size just above it, so both stay sharp and smooth.
// Textures are white where the sprite takes its colour from the tint; DrawTint gives that tint.
class SpriteCache {
public:
    SpriteCache(SDL_Renderer* renderer, FontLibrary& fonts) : renderer_(renderer), fonts_(fonts) {}
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    // The texture for drawing the sprite at about width x height pixels; nullptr when it cannot
    // be made (a missing image file or emoji face, logged once).
    SDL_Texture* Get(const Sprite& sprite, int width, int height);
    // The colour the sprite's texture is multiplied with.
    static Rgba DrawTint(const Sprite& sprite) { return sprite.color; }

    // A shape of exactly width x height pixels with the colour `tint` in its pixels, which the
    // renderer copies to the screen many times faster than it scales and tints a white one.
    // nullptr until the same request has come in two frames running, so a shape that changes
    // size or colour every frame (a pop-in, a fade) is not made anew each time.
    SDL_Texture* GetExactShape(const Sprite& sprite, int width, int height, Rgba tint);
    // Call once per drawn frame: frees exact shapes not used lately.
    void EndFrame();

    std::size_t Size() const { return textures_.size(); }

private:
    static constexpr std::uint64_t KEEP_FRAMES = 120;
    struct Exact {
        SDL_Texture* texture = nullptr;
        std::uint64_t lastUsed = 0;
    };

    SDL_Surface* Make(const Sprite& sprite, int width, int height);

    SDL_Renderer* renderer_;
    FontLibrary& fonts_;
    std::unordered_map<std::string, SDL_Texture*> textures_;
    std::unordered_map<std::string, Exact> exact_;
    // Each emoji as the font draws it, before scaling: one emoji at several sizes is read from
    // the font once.
    std::unordered_map<std::string, SDL_Surface*> glyphs_;
    std::string key_;
    std::uint64_t frame_ = 1;
};

}  // namespace sp
