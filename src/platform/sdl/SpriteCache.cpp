#include "platform/sdl/SpriteCache.h"

#include "platform/log/Log.h"
#include "platform/sdl/FontLibrary.h"
#include "platform/sdl/RowFill.h"
#include "platform/sdl/SurfaceOps.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <memory>
#include <utility>

namespace sp {

namespace {

constexpr int MAX_SIDE = 1024;

int PowerOfTwoAbove(int n) {
    int p = 16;
    while (p < n && p < MAX_SIDE) p *= 2;
    return p;
}

// Signed distance (pixels, negative inside) of a point to the shape centred at the origin with
// half extents hx, hy.
float ShapeDistance(SpriteShape shape, float px, float py, float hx, float hy, float corner, float thickness) {
    const float shortHalf = std::min(hx, hy);
    switch (shape) {
        case SpriteShape::RoundRect: {
            const float r = std::clamp(corner, 0.0f, 1.0f) * shortHalf * 2.0f;
            const float rr = std::min(r, shortHalf);
            const float qx = std::abs(px) - (hx - rr), qy = std::abs(py) - (hy - rr);
            // Beside the corners the distance is along one axis; only the corners need a hypot.
            const float outside = qx <= 0 ? std::max(qy, 0.0f) : qy <= 0 ? qx : std::hypot(qx, qy);
            return outside + std::min(std::max(qx, qy), 0.0f) - rr;
        }
        case SpriteShape::Circle:
        case SpriteShape::Ring: {
            // Distance in the ellipse's own scale, turned back into pixels of the shorter side.
            const float nx = px / hx, ny = py / hy;
            const float len = std::hypot(nx, ny);
            const float d = (len - 1.0f) * shortHalf;
            if (shape == SpriteShape::Circle) return d;
            const float band = std::clamp(thickness, 0.0f, 1.0f) * shortHalf * 2.0f;
            return std::abs(d + band / 2.0f) - band / 2.0f;
        }
        case SpriteShape::Triangle: {
            // Apex at the top centre, base along the bottom edge (y grows downwards).
            const float ax = 0, ay = -hy, bx = hx, by = hy, cx = -hx, cy = hy;
            auto edge = [&](float x0, float y0, float x1, float y1) {
                const float ex = x1 - x0, ey = y1 - y0;
                const float len = std::hypot(ex, ey);
                return ((px - x0) * ey - (py - y0) * ex) / len;
            };
            return std::max({edge(ax, ay, bx, by), edge(bx, by, cx, cy), edge(cx, cy, ax, ay)});
        }
        case SpriteShape::Rect:
        case SpriteShape::None:
        default: return std::max(std::abs(px) - hx, std::abs(py) - hy);
    }
}

// An emoji's picture scaled into the square the sprite gets, keeping the glyph's own shape.
SDL_Surface* FitGlyph(SDL_Surface* glyph, int width, int height) {
    const int side = std::max(width, height);
    const float fit = std::min(static_cast<float>(side) / glyph->w, static_cast<float>(side) / glyph->h);
    return ScaleSurface(glyph, std::max(1, static_cast<int>(glyph->w * fit)), std::max(1, static_cast<int>(glyph->h * fit)));
}

// Fewer emoji than this are read serially: starting threads and opening faces would cost more.
constexpr std::size_t MIN_AHEAD = 4;
constexpr unsigned MAX_WORKERS = 3;

// Shapes drawn at many sizes (a pop-in grows from nothing) share textures of nearby sizes.
int ShapeBucket(int n) {
    const int step = std::max(4, PowerOfTwoAbove(n) / 16);
    return std::min(MAX_SIDE, (n + step - 1) / step * step);
}

bool IsExactShape(const Sprite& sprite, int width, int height) {
    return sprite.kind == SpriteKind::Shape && width >= 1 && height >= 1 && width <= MAX_SIDE && height <= MAX_SIDE;
}

}  // namespace

SDL_Surface* RasterizeShape(SpriteShape shape, int width, int height, float corner, float thickness) {
    width = std::clamp(width, 1, MAX_SIDE);
    height = std::clamp(height, 1, MAX_SIDE);
    SDL_Surface* s = NewRgbaSurface(width, height);
    if (!s) return nullptr;
    const float hx = width / 2.0f, hy = height / 2.0f;
    auto* pixels = static_cast<std::uint8_t*>(s->pixels);
    auto put = [&](int x, int y, std::uint8_t alpha) {
        std::uint8_t* p = pixels + static_cast<std::ptrdiff_t>(y) * s->pitch + x * 4;
        p[0] = p[1] = p[2] = 255;
        p[3] = alpha;
    };
    // Every shape but the triangle is mirrored about both centre lines (the pixel centres are
    // exact halves, so a mirrored pixel gets the very same distance): one quarter is worked out
    // and copied to the other three.
    const bool mirrored = shape != SpriteShape::Triangle;
    const int columns = mirrored ? (width + 1) / 2 : width, rows = mirrored ? (height + 1) / 2 : height;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) {
            const float d = ShapeDistance(shape, x + 0.5f - hx, y + 0.5f - hy, hx, hy, corner, thickness);
            const float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
            const auto alpha = static_cast<std::uint8_t>(std::lround(cover * 255.0f));
            put(x, y, alpha);
            if (!mirrored) continue;
            put(width - 1 - x, y, alpha);
            put(x, height - 1 - y, alpha);
            put(width - 1 - x, height - 1 - y, alpha);
        }
    }
    return s;
}

namespace {

// An exact shape's picture: the shape at its size with the tint in its pixels.
SDL_Surface* ExactShape(const Sprite& sprite, int width, int height, Rgba tint) {
    SDL_Surface* surface = RasterizeShape(sprite.shape, width, height, sprite.corner, sprite.thickness);
    if (!surface) return nullptr;
    // Straight alpha: the tint's colour everywhere, its alpha times the shape's cover.
    for (int y = 0; y < surface->h; ++y) {
        auto* p = static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
        for (int x = 0; x < surface->w; ++x, p += 4) {
            p[0] = tint.r, p[1] = tint.g, p[2] = tint.b;
            p[3] = static_cast<std::uint8_t>((p[3] * tint.a + 127) / 255);
        }
    }
    return surface;
}

}  // namespace

SpriteCache::~SpriteCache() {
    DropAhead();
    for (auto& [key, texture] : textures_)
        if (texture) SDL_DestroyTexture(texture);
    for (auto& [key, exact] : exact_)
        if (exact.texture) SDL_DestroyTexture(exact.texture);
    for (auto& [glyph, surface] : glyphs_) SDL_FreeSurface(surface);
}

void SpriteCache::BuildExactKey(const Sprite& sprite, int width, int height, Rgba tint) {
    key_.clear();
    fmt::format_to(std::back_inserter(key_), "{}/{}@{}x{}|{},{},{},{}", sprite.pack, sprite.name, width, height, tint.r,
                   tint.g, tint.b, tint.a);
}

SDL_Texture* SpriteCache::GetExactShape(const Sprite& sprite, int width, int height, Rgba tint) {
    if (!IsExactShape(sprite, width, height)) return nullptr;
    BuildExactKey(sprite, width, height, tint);
    const std::string& key = key_;
    auto [it, added] = exact_.try_emplace(key);
    Exact& exact = it->second;
    const bool repeated = !added && exact.lastUsed + 1 >= frame_;
    exact.lastUsed = frame_;
    if (exact.texture || !repeated) return exact.texture;
    SDL_Surface* surface = TakeAhead(key);
    if (!surface) surface = ExactShape(sprite, width, height, tint);
    if (!surface) return nullptr;
    exact.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    if (exact.texture) {
        SDL_SetTextureBlendMode(exact.texture, SDL_BLENDMODE_BLEND);
        exact.opaque = OpaqueInside(surface);
        exact.color = tint;
        // Entries of the map stay where they are until erased, and the texture goes with its entry.
        SDL_SetTextureUserData(exact.texture, &exact);
    }
    SDL_FreeSurface(surface);
    return exact.texture;
}

void SpriteCache::DrawExactShape(SDL_Texture* texture, int x, int y) {
    int w = 0, h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    const SDL_Rect whole{x, y, w, h};
    const auto* exact = static_cast<const Exact*>(SDL_GetTextureUserData(texture));
    // Below this many opaque pixels the extra copies cost more than blending saves.
    constexpr int MIN_OPAQUE = 1024;
    if (!exact || exact->opaque.w * exact->opaque.h < MIN_OPAQUE || !RowFill::Suits(renderer_)) {
        SDL_RenderCopy(renderer_, texture, nullptr, &whole);
        return;
    }
    const SDL_Rect& o = exact->opaque;
    // The bands above and below the opaque inside, and the pieces left and right of it.
    const SDL_Rect parts[4] = {{0, 0, w, o.y}, {0, o.y + o.h, w, h - o.y - o.h}, {0, o.y, o.x, o.h}, {o.x + o.w, o.y, w - o.x - o.w, o.h}};
    for (const SDL_Rect& part : parts) {
        if (part.w <= 0 || part.h <= 0) continue;
        const SDL_Rect to{x + part.x, y + part.y, part.w, part.h};
        SDL_RenderCopy(renderer_, texture, &part, &to);
    }
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetRenderDrawColor(renderer_, &r, &g, &b, &a);
    SDL_GetRenderDrawBlendMode(renderer_, &mode);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, exact->color.r, exact->color.g, exact->color.b, 255);
    pieces_.clear();
    for (int left = o.x; left < o.x + o.w; left += RowFill::FILL_PIECE)
        pieces_.push_back({x + left, y + o.y, std::min(RowFill::FILL_PIECE, o.x + o.w - left), o.h});
    SDL_RenderFillRects(renderer_, pieces_.data(), static_cast<int>(pieces_.size()));
    SDL_SetRenderDrawBlendMode(renderer_, mode);
    SDL_SetRenderDrawColor(renderer_, r, g, b, a);
}

void SpriteCache::EndFrame() {
    DropAhead();
    ++frame_;
    for (auto it = exact_.begin(); it != exact_.end();) {
        if (frame_ - it->second.lastUsed > KEEP_FRAMES) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = exact_.erase(it);
        } else {
            ++it;
        }
    }
}

SDL_Surface* SpriteCache::Make(const Sprite& sprite, int width, int height) {
    switch (sprite.kind) {
        case SpriteKind::Shape: return RasterizeShape(sprite.shape, width, height, sprite.corner, sprite.thickness);
        case SpriteKind::Emoji: {
            auto [cached, added] = glyphs_.try_emplace(sprite.glyph, nullptr);
            // In the format scaling reads; read ahead at another size, it is only scaled here.
            if (added) cached->second = DecodedAhead(sprite.glyph);
            if (added && !cached->second) cached->second = fonts_.DrawEmoji(sprite.glyph);
            SDL_Surface* glyph = cached->second;
            if (!glyph) return nullptr;
            return FitGlyph(glyph, width, height);
        }
        case SpriteKind::Image: {
            SDL_Surface* image = IMG_Load(sprite.file.c_str());
            if (!image) {
                Log::Error("cannot load sprite image {}: {}", sprite.file.string(), IMG_GetError());
                return nullptr;
            }
            if (image->w <= width && image->h <= height) return image;
            SDL_Surface* scaled = ScaleSurface(image, std::min(image->w, width), std::min(image->h, height));
            SDL_FreeSurface(image);
            return scaled;
        }
    }
    return nullptr;
}

void SpriteCache::BuildKey(const Sprite& sprite, int& width, int& height) {
    width = std::clamp(width, 1, MAX_SIDE);
    height = std::clamp(height, 1, MAX_SIDE);
    if (sprite.kind == SpriteKind::Shape) {
        width = ShapeBucket(width);
        height = ShapeBucket(height);
    } else {
        width = height = PowerOfTwoAbove(std::max(width, height));
    }
    // The key is built in a kept buffer: a steady frame finds every sprite without allocating.
    key_.clear();
    fmt::format_to(std::back_inserter(key_), "{}/{}@{}x{}|{}{}", sprite.pack, sprite.name, width, height,
                   static_cast<int>(sprite.kind), sprite.glyph);
    key_ += sprite.file.native();
}

void SpriteCache::Prefetch(const std::vector<SpriteRequest>& requests) {
    DropAhead();
    const bool emoji = fonts_.EmojiFile().has_value();
    // Exact shapes listed more than once, as GetExactShape makes them on their second request.
    std::unordered_map<std::string, int> exactCounts;
    for (const SpriteRequest& request : requests)
        if (request.exactTint && IsExactShape(request.sprite, request.width, request.height)) {
            BuildExactKey(request.sprite, request.width, request.height, *request.exactTint);
            if (!exact_.contains(key_)) ++exactCounts[key_];
        }
    for (const SpriteRequest& request : requests) {
        const Sprite& sprite = request.sprite;
        if (request.exactTint) {
            if (!IsExactShape(sprite, request.width, request.height)) continue;
            BuildExactKey(sprite, request.width, request.height, *request.exactTint);
            if (exactCounts[key_] < 2 || aheadKeys_.contains(key_)) continue;
            aheadKeys_.emplace(key_, AheadSlot{ahead_.size(), 0});
            ahead_.push_back({sprite, nullptr, {{request.width, request.height}}, {nullptr}, request.exactTint});
            continue;
        }
        if (sprite.kind == SpriteKind::Emoji ? !emoji || sprite.glyph.empty() || glyphs_.contains(sprite.glyph)
                                             : sprite.kind != SpriteKind::Shape)
            continue;
        int width = request.width, height = request.height;
        BuildKey(sprite, width, height);
        if (textures_.contains(key_) || aheadKeys_.contains(key_)) continue;
        // An emoji is read once for all its sizes; each shape is a picture of its own.
        std::size_t at = ahead_.size();
        if (sprite.kind == SpriteKind::Emoji) at = aheadGlyphs_.try_emplace(sprite.glyph, at).first->second;
        if (at == ahead_.size()) ahead_.push_back({sprite, nullptr, {}, {}, {}});
        Ahead& ahead = ahead_[at];
        aheadKeys_.emplace(key_, AheadSlot{at, ahead.sizes.size()});
        ahead.sizes.push_back({width, height});
        ahead.made.push_back(nullptr);
    }
    if (ahead_.size() < MIN_AHEAD) {
        DropAhead();
        return;
    }
    // The entries are taken in the order the draw will ask for them; with no worker, Get makes them all.
    const bool started = workers_.Start(ahead_.size(), MAX_WORKERS, "make sprites",
                                        [this, log = fonts_.SharedLog()](const auto& each) {
            FontLibrary fonts(log);
            each([&](std::size_t k) {
                Ahead& ahead = ahead_[k];
                const Sprite& sprite = ahead.sprite;
                if (sprite.kind == SpriteKind::Emoji) ahead.decoded = fonts.DrawEmoji(sprite.glyph);
                for (std::size_t j = 0; j < ahead.sizes.size(); ++j) {
                    const SpriteSize size = ahead.sizes[j];
                    if (ahead.exactTint)
                        ahead.made[j] = ExactShape(sprite, size.width, size.height, *ahead.exactTint);
                    else if (sprite.kind == SpriteKind::Shape)
                        ahead.made[j] = RasterizeShape(sprite.shape, size.width, size.height, sprite.corner, sprite.thickness);
                    else if (ahead.decoded)
                        ahead.made[j] = FitGlyph(ahead.decoded, size.width, size.height);
                }
            });
        });
    if (!started) DropAhead();
}

SDL_Surface* SpriteCache::TakeAhead(const std::string& key) {
    const auto it = aheadKeys_.find(key);
    if (it == aheadKeys_.end()) return nullptr;
    const AheadSlot slot = it->second;
    aheadKeys_.erase(it);
    // Waits for this entry only: the workers go on with the others.
    workers_.WaitFor(slot.entry);
    Ahead& ahead = ahead_[slot.entry];
    // Kept for the emoji's other sizes, just as reading it here would keep it.
    if (ahead.decoded && glyphs_.try_emplace(ahead.sprite.glyph, ahead.decoded).second) ahead.decoded = nullptr;
    // An emoji the face cannot draw goes the serial way, which ends the same.
    SDL_Surface* surface = ahead.made[slot.size];
    ahead.made[slot.size] = nullptr;
    return surface;
}

SDL_Surface* SpriteCache::DecodedAhead(const std::string& glyph) {
    const auto it = aheadGlyphs_.find(glyph);
    if (it == aheadGlyphs_.end()) return nullptr;
    workers_.WaitFor(it->second);
    return std::exchange(ahead_[it->second].decoded, nullptr);
}

void SpriteCache::DropAhead() {
    workers_.Stop();
    for (Ahead& ahead : ahead_) {
        SDL_FreeSurface(ahead.decoded);
        for (SDL_Surface* surface : ahead.made) SDL_FreeSurface(surface);
    }
    ahead_.clear();
    aheadKeys_.clear();
    aheadGlyphs_.clear();
    fonts_.LogOtherThreads();
}

SDL_Texture* SpriteCache::Get(const Sprite& sprite, int width, int height) {
    BuildKey(sprite, width, height);
    const std::string& key = key_;
    if (auto it = textures_.find(key); it != textures_.end()) return it->second;
    SDL_Texture* texture = nullptr;
    SDL_Surface* surface = TakeAhead(key);
    if (!surface) surface = Make(sprite, width, height);
    if (surface) {
        texture = SDL_CreateTextureFromSurface(renderer_, surface);
        if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_FreeSurface(surface);
    }
    textures_[key] = texture;
    return texture;
}

}  // namespace sp
