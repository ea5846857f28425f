/*
 * Draws the house ads as an overlay on the game: the banner first, then an open card above it.
 * Draw is the way in: it works out the scale from layout units to viewport pixels, and the
 * helpers, which take rectangles in layout units, rely on that scale. Shapes, emoji and texts come
 * from the two caches as textures, while plain rectangles, pies and strokes go straight to SDL.
 * Later calls cover earlier ones, so the order of calls within a method is part of the picture.
 */
#include "platform/sdl/HouseAdRenderer.h"

#include "platform/services/HouseAdService.h"
#include "platform/sdl/SpriteCache.h"

#include <algorithm>
#include <cmath>

namespace sp {

namespace {

constexpr float PI = 3.14159265f;

// The interface's own colours (its button, bar and top-bar sprites).
constexpr Rgba NAVY{11, 61, 107, 255};
// The same navy at alpha 240 of 255, so a little of the game shows through the strip.
constexpr Rgba BANNER_NAVY{11, 61, 107, 240};
constexpr Rgba SCREEN_BLUE{30, 111, 184, 255};
constexpr Rgba BLUE{46, 155, 255, 255};
constexpr Rgba GREEN{60, 203, 90, 255};
constexpr Rgba ORANGE{255, 159, 28, 255};
constexpr Rgba YELLOW{255, 210, 60, 255};
constexpr Rgba GOLD_TEXT{255, 224, 102, 255};
constexpr Rgba WHITE{255, 255, 255, 255};
constexpr Rgba ROUND_BUTTON{255, 255, 255, 230};
constexpr Rgba GREY{90, 90, 90, 230};
constexpr Rgba SHADE{0, 0, 0, 102};
constexpr Rgba PILL{0, 0, 0, 128};
// Black at 160 of 255, about 63 percent, which dims the game behind an interstitial without hiding
// it.
constexpr Rgba MASK{0, 0, 0, 160};

// Corner 0.2 is named "round20" and 0.49 "round49". The name keeps two decimals only, so corners
// that differ by less than a hundredth can end up sharing one.
Sprite Shape(SpriteShape shape, float corner) {
    Sprite sprite;
    sprite.pack = "houseads";
    // The cache knows a shape by its name: one name per corner.
    sprite.name = shape == SpriteShape::Circle ? "circle" : "round" + std::to_string(static_cast<int>(corner * 100));
    sprite.kind = SpriteKind::Shape;
    sprite.shape = shape;
    sprite.corner = corner;
    return sprite;
}

// Takes the distance off all four sides: a width of 100 inset by 10 starts 10 further in and is 80
// wide.
HouseAdRect Inset(const HouseAdRect& r, float by) { return {r.x + by, r.y + by, r.width - 2 * by, r.height - 2 * by}; }

}  // namespace

// The caches are held by reference and the renderer by plain pointer, so all three must outlive
// this object.
HouseAdRenderer::HouseAdRenderer(SDL_Renderer* renderer, SpriteCache& sprites, TextCache& texts)
    : renderer_(renderer), sprites_(sprites), texts_(texts) {}

// The scales are worked out anew on each call, so a resized window is followed at once. The other
// methods must run from here, as they would otherwise use the scales of an earlier frame.
void HouseAdRenderer::Draw(const HouseAdService& ads, const Viewport& viewport) {
    viewport_ = viewport;
    scaleX_ = static_cast<float>(viewport.width) / HouseAdLayout::WIDTH;
    scaleY_ = static_cast<float>(viewport.height) / HouseAdLayout::HEIGHT;
    // A clip rectangle left by earlier drawing would cut the ads off. Blending must be on for the
    // translucent fills, which would otherwise replace the game's pixels. Neither setting is put
    // back afterwards.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    if (ads.ShownBanner()) DrawBanner(ads);
    if (const HouseAdCard* card = ads.OpenCard()) DrawCard(*card);
}

// Adds no viewport offset, because SDL already measures drawing positions from the corner of the
// current viewport.
SDL_FRect HouseAdRenderer::ToPixels(const HouseAdRect& r) const {
    return {r.x * scaleX_, r.y * scaleY_, r.width * scaleX_, r.height * scaleY_};
}

void HouseAdRenderer::FillRect(const HouseAdRect& r, Rgba c) {
    const SDL_FRect p = ToPixels(r);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(renderer_, &p);
}

// Tries three ways in turn: a texture made for this exact pixel size and colour, a cached shape
// tinted and stretched to the rectangle, and a plain rectangle. A corner of 0.5 or more switches
// to the circle shape, which is why the pills ask for 0.49: nearly half-round ends on a shape that
// is still a rounded rectangle.
void HouseAdRenderer::FillRound(const HouseAdRect& r, Rgba c, float corner) {
    const SDL_FRect p = ToPixels(r);
    const Sprite sprite = Shape(corner >= 0.5f ? SpriteShape::Circle : SpriteShape::RoundRect, corner);
    const int w = static_cast<int>(std::lround(p.w)), h = static_cast<int>(std::lround(p.h));
    if (SDL_Texture* exact = sprites_.GetExactShape(sprite, w, h, c)) {
        sprites_.DrawExactShape(exact, static_cast<int>(std::round(p.x)), static_cast<int>(std::round(p.y)));
        return;
    }
    SDL_Texture* texture = sprites_.Get(sprite, w, h);
    if (!texture) return FillRect(r, c);
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    SDL_RenderCopyF(renderer_, texture, nullptr, &p);
    // The texture stays in the cache, so its tint and opacity go back to neutral, or the next use
    // would inherit them.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
}

// Builds a fan of triangles around the centre. Sine for x and minus cosine for y start it at the
// top and turn it clockwise, as y grows downwards. A fraction of 0.25 takes 16 steps and ends at
// the rightmost point; tiny fractions still get 3 steps.
void HouseAdRenderer::FillPie(const HouseAdRect& r, Rgba c, float fraction) {
    if (fraction <= 0) return;
    const SDL_FRect p = ToPixels(r);
    const float cx = p.x + p.w / 2, cy = p.y + p.h / 2, rx = p.w / 2, ry = p.h / 2;
    const SDL_Color color{c.r, c.g, c.b, c.a};
    const int steps = std::max(3, static_cast<int>(std::ceil(std::min(fraction, 1.0f) * 64)));
    // The vector is a member so that its storage is reused from one pie to the next.
    vertices_.clear();
    for (int i = 0; i < steps; ++i) {
        const float a0 = 2 * PI * fraction * static_cast<float>(i) / static_cast<float>(steps);
        const float a1 = 2 * PI * fraction * static_cast<float>(i + 1) / static_cast<float>(steps);
        vertices_.push_back({{cx, cy}, color, {0, 0}});
        vertices_.push_back({{cx + std::sin(a0) * rx, cy - std::cos(a0) * ry}, color, {0, 0}});
        vertices_.push_back({{cx + std::sin(a1) * rx, cy - std::cos(a1) * ry}, color, {0, 0}});
    }
    SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()), nullptr, 0);
}

// Turns a line into a rectangle of two triangles. The ends become pixels before the perpendicular
// is taken, so the corners stay square even when the two scales differ. A line of no length is
// dropped, since the length is a divisor.
void HouseAdRenderer::Stroke(float x0, float y0, float x1, float y1, float width, Rgba c) {
    const float ax = x0 * scaleX_, ay = y0 * scaleY_, bx = x1 * scaleX_, by = y1 * scaleY_;
    const float length = std::hypot(bx - ax, by - ay);
    if (length <= 0) return;
    const float half = width * scaleY_ / 2;
    const float nx = -(by - ay) / length * half, ny = (bx - ax) / length * half;
    const SDL_Color color{c.r, c.g, c.b, c.a};
    const SDL_Vertex v[4] = {{{ax + nx, ay + ny}, color, {0, 0}},
                             {{bx + nx, by + ny}, color, {0, 0}},
                             {{bx - nx, by - ny}, color, {0, 0}},
                             {{ax - nx, ay - ny}, color, {0, 0}}};
    const int order[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, nullptr, v, 4, order, 6);
}

// The inset takes 30 percent from each side, so in a square 100 wide the strokes run from 30 to
// 70.
void HouseAdRenderer::Cross(const HouseAdRect& r, float width, Rgba c) {
    const HouseAdRect in = Inset(r, r.width * 0.3f);
    Stroke(in.x, in.y, in.x + in.width, in.y + in.height, width, c);
    Stroke(in.x + in.width, in.y, in.x, in.y + in.height, width, c);
}

// A short stroke down and a longer one up, meeting at 0.44 across and 0.69 down; the two must keep
// that point in common.
void HouseAdRenderer::Tick(const HouseAdRect& r, float width, Rgba c) {
    const float x = r.x, y = r.y, w = r.width, h = r.height;
    Stroke(x + w * 0.27f, y + h * 0.52f, x + w * 0.44f, y + h * 0.69f, width, c);
    Stroke(x + w * 0.44f, y + h * 0.69f, x + w * 0.75f, y + h * 0.33f, width, c);
}

void HouseAdRenderer::Icon(const std::string& emoji, const HouseAdRect& r) {
    if (emoji.empty()) return;
    Sprite sprite;
    sprite.pack = "houseads";
    sprite.name = "icon";
    sprite.kind = SpriteKind::Emoji;
    sprite.glyph = emoji;
    const SDL_FRect p = ToPixels(r);
    const float side = std::min(p.w, p.h);
    SDL_Texture* texture = sprites_.Get(sprite, static_cast<int>(side), static_cast<int>(side));
    if (!texture) return;
    // The starting values of 1 keep the division below defined should the query fail.
    int tw = 1, th = 1;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    // Scales by the longer side to keep the proportions: a 200 by 100 texture in a square of 100
    // is drawn 100 by 50, with 25 left free above and below.
    const float fit = side / static_cast<float>(std::max(tw, th));
    const SDL_FRect at{p.x + (p.w - tw * fit) / 2, p.y + (p.h - th * fit) / 2, tw * fit, th * fit};
    SDL_RenderCopyF(renderer_, texture, nullptr, &at);
}

void HouseAdRenderer::Label(const std::string& text, const HouseAdRect& r, float size, Rgba color, TextAlign align,
                            bool wrap, bool fromTop) {
    if (text.empty()) return;
    const SDL_FRect p = ToPixels(r);
    TextStyle style;
    // At a vertical scale of 0.5 a size of 44 becomes 22 pixels, and the fitting below may go down
    // to 11. Neither value drops under 6.
    style.pixelSize = std::max(6, static_cast<int>(std::lround(size * scaleY_)));
    // The text is made opaque; the colour's own alpha is applied when the texture is copied and
    // then reset, as the texture belongs to the cache.
    style.color = {color.r, color.g, color.b, 255};
    style.align = align;
    if (wrap) style.wrapWidth = std::max(1, static_cast<int>(p.w));
    const TextImage image = texts_.GetFitted(text, style, {p.w + 0.5f, p.h + 0.5f, std::max(6, style.pixelSize / 2)});
    if (!image.texture) return;
    const float w = static_cast<float>(image.width), h = static_cast<float>(image.height);
    const float x = align == TextAlign::Left ? p.x : align == TextAlign::Right ? p.x + p.w - w : p.x + (p.w - w) / 2;
    // Whole pixel positions and the image's own size keep the letters from being resampled.
    const SDL_FRect at{std::round(x), std::round(fromTop ? p.y : p.y + (p.h - h) / 2), w, h};
    SDL_SetTextureAlphaMod(image.texture, color.a);
    SDL_RenderCopyF(renderer_, image.texture, nullptr, &at);
    SDL_SetTextureAlphaMod(image.texture, 255);
}

// Needs a shown banner, which Draw has checked. Sizes follow the strip's height while the
// horizontal gaps are fixed: at a height of 100 the tag spans 14 to 104, the icon 118 to 198, and
// the title starts at 212.
void HouseAdRenderer::DrawBanner(const HouseAdService& ads) {
    const HouseAdContent& content = ads.ShownBanner()->content;
    const HouseAdRect strip = HouseAdLayout::Banner(ads.BannerHeight());
    const float h = strip.height;
    FillRect(strip, BANNER_NAVY);
    FillRect({strip.x, strip.y, strip.width, h * 0.06f}, BLUE);
    const HouseAdRect tag{14, strip.y + h * 0.2f, 90, h * 0.6f};
    FillRound(tag, PILL, 0.49f);
    Label(content.adLabel, tag, h * 0.36f, WHITE, TextAlign::Center, false);
    const HouseAdRect icon{tag.x + tag.width + 14, strip.y + h * 0.1f, h * 0.8f, h * 0.8f};
    Icon(content.icon, icon);
    const float textX = icon.x + icon.width + 14;
    Label(content.title, {textX, strip.y, strip.width - textX - 20, h}, h * 0.46f, WHITE, TextAlign::Left, false);
}

void HouseAdRenderer::DrawCard(const HouseAdCard& card) {
    const HouseAdLayout l = HouseAdLayout::For(card.format);
    const HouseAdContent& c = card.content;
    if (card.format == AdFormat::Rewarded) {
        FillRect(l.panel, NAVY);
        // The "video": a lighter screen holding the picture and its words.
        FillRound({60, 200, 960, 1060}, SCREEN_BLUE, 0.05f);
    } else {
        FillRect({0, 0, HouseAdLayout::WIDTH, HouseAdLayout::HEIGHT}, MASK);
        // An orange edge along the top, like the game's buttons.
        FillRound(l.panel, ORANGE, 0.06f);
        // Starts 18 lower than the orange panel but ends at the same bottom edge, so the orange
        // shows at the top only.
        FillRound({l.panel.x, l.panel.y + 18, l.panel.width, l.panel.height - 18}, NAVY, 0.06f);
    }
    FillRound(l.adLabel, PILL, 0.49f);
    Label(c.adLabel, l.adLabel, 34, WHITE, TextAlign::Center, false);
    Icon(c.icon, l.icon);
    Label(c.title, l.title, 64, WHITE, TextAlign::Center, true);
    Label(c.body, l.body, 44, WHITE, TextAlign::Center, true, true);
    if (card.format == AdFormat::Rewarded) DrawCountdown(card, l.countdown);
    // A card closed early has no close button left.
    if (card.phase != HouseCardPhase::ClosedEarly) DrawCloseButton(card, l.close);

    if (card.format == AdFormat::Rewarded) {
        switch (card.phase) {
            case HouseCardPhase::Counting: Label(c.watchHint, l.status, 44, WHITE, TextAlign::Center, false); break;
            case HouseCardPhase::Done: Label(c.rewardEarned, l.status, 60, GOLD_TEXT, TextAlign::Center, false); break;
            case HouseCardPhase::ClosedEarly: Label(c.closedEarly, l.status, 56, ORANGE, TextAlign::Center, false); break;
        }
    }
    if (card.phase == HouseCardPhase::Done) {
        FillRound(l.button, GREEN, 0.2f);
        Label(c.close, Inset(l.button, 16), 56, WHITE, TextAlign::Center, false);
    }
}

// While counting, the ring is a pie with a navy disc laid over its middle. The disc is inset by a
// tenth of the width, so an area 200 wide shows a ring 20 thick.
void HouseAdRenderer::DrawCountdown(const HouseAdCard& card, const HouseAdRect& area) {
    const HouseAdRect inner = Inset(area, area.width * 0.1f);
    switch (card.phase) {
        case HouseCardPhase::Counting: {
            FillRound(area, SHADE, 0.5f);
            // With 15 seconds in all and 6 left this is 0.6. A total of zero counts as fully
            // elapsed and avoids the division.
            const double elapsed = card.totalSeconds > 0 ? 1 - card.secondsLeft / card.totalSeconds : 1;
            FillPie(area, YELLOW, static_cast<float>(elapsed));
            FillRound(inner, NAVY, 0.5f);
            // Rounds up, so 2.4 shows 3. The tiny subtraction stops a remainder such as 3.0000001
            // from showing 4.
            const int seconds = static_cast<int>(std::ceil(card.secondsLeft - 1e-6));
            Label(std::to_string(std::max(seconds, 0)), inner, 110, WHITE, TextAlign::Center, false);
            break;
        }
        case HouseCardPhase::Done:
            FillRound(area, GREEN, 0.5f);
            Tick(area, 26, WHITE);
            break;
        case HouseCardPhase::ClosedEarly:
            FillRound(area, GREY, 0.5f);
            Cross(area, 26, WHITE);
            break;
    }
}

void HouseAdRenderer::DrawCloseButton(const HouseAdCard& card, const HouseAdRect& area) {
    if (card.CanClose()) {
        FillRound(area, ROUND_BUTTON, 0.5f);
        Cross(area, 10, NAVY);
        return;
    }
    // An interstitial not yet closable shows the seconds left in place of its cross.
    FillRound(area, GREY, 0.5f);
    // Shows at least 1, since a 0 would suggest that the card can be closed already.
    const int seconds = static_cast<int>(std::ceil(card.secondsLeft - 1e-6));
    Label(std::to_string(std::max(seconds, 1)), area, 52, WHITE, TextAlign::Center, false);
}

}  // namespace sp
