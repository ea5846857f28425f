#pragma once

#include "platform/assets/Sprite.h"
#include "platform/sdl/AheadWorkers.h"

#include <SDL_rect.h>

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace sp {

class FontLibrary;

// A sprite a coming draw will ask for, at the size it will ask for it.
struct SpriteRequest {
    SpriteRequest(Sprite sprite, int width, int height, std::optional<Rgba> exactTint = std::nullopt)
        : sprite(std::move(sprite)), width(width), height(height), exactTint(exactTint) {}

    Sprite sprite;
    int width = 0;
    int height = 0;
    // For an exact shape (GetExactShape), its tint.
    std::optional<Rgba> exactTint;
};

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
    // Draws an exact shape at its own size with its top left corner at (x, y). On the software
    // renderer the inside it covers fully is filled in its colour (the pixels a blended copy puts
    // there, many times faster) and only the rest is copied.
    void DrawExactShape(SDL_Texture* exact, int x, int y);
    // Call once per drawn frame: frees exact shapes not used lately, and what was made ahead
    // but not asked for.
    void EndFrame();

    // Starts reading and scaling the emoji pictures of the requests, and drawing their shapes, on
    // worker threads (each with faces of its own) while the caller goes on drawing; Get takes
    // them up when asked for them (textures are still made there, on the caller's thread, in the
    // order they are asked for). Exact shapes listed twice are drawn ahead too, as GetExactShape
    // makes those on their second request. Done serially by Get, as always, on a single core or
    // for a list too short to share out.
    void Prefetch(const std::vector<SpriteRequest>& requests);

    std::size_t Size() const { return textures_.size(); }

private:
    static constexpr std::uint64_t KEEP_FRAMES = 120;
    struct Exact {
        SDL_Texture* texture = nullptr;
        std::uint64_t lastUsed = 0;
        // Where its pixels are fully opaque (the texture's user data points here), and their colour.
        SDL_Rect opaque{0, 0, 0, 0};
        Rgba color;
    };

    // One emoji read ahead, or one shape made ahead, and its pictures at the sizes asked for.
    struct Ahead {
        Sprite sprite;
        SDL_Surface* decoded = nullptr;  // the emoji as the font draws it
        std::vector<SpriteSize> sizes;
        std::vector<SDL_Surface*> made;
        std::optional<Rgba> exactTint;  // an exact shape, one size
    };
    struct AheadSlot {
        std::size_t entry = 0;
        std::size_t size = 0;
    };

    SDL_Surface* Make(const Sprite& sprite, int width, int height);
    // The size a texture of the sprite is made at, and its key in key_.
    void BuildKey(const Sprite& sprite, int& width, int& height);
    // The key of an exact shape, in key_.
    void BuildExactKey(const Sprite& sprite, int width, int height, Rgba tint);
    SDL_Surface* TakeAhead(const std::string& key);
    // The emoji as read ahead for other sizes, which the caller keeps; nullptr if it was not.
    SDL_Surface* DecodedAhead(const std::string& glyph);
    void DropAhead();

    SDL_Renderer* renderer_;
    FontLibrary& fonts_;
    std::unordered_map<std::string, SDL_Texture*> textures_;
    std::unordered_map<std::string, Exact> exact_;
    // Each emoji as the font draws it, before scaling: one emoji at several sizes is read from
    // the font once.
    std::unordered_map<std::string, SDL_Surface*> glyphs_;
    std::string key_;
    std::vector<SDL_Rect> pieces_;  // of an exact shape's opaque inside
    std::uint64_t frame_ = 1;
    // An entry is filled by a worker and read on this thread only once the workers say it is done.
    std::vector<Ahead> ahead_;
    std::unordered_map<std::string, AheadSlot> aheadKeys_;
    std::unordered_map<std::string, std::size_t> aheadGlyphs_;  // the entry of each emoji
    AheadWorkers workers_;
};

}  // namespace sp
