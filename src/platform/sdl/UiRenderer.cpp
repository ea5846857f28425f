/*
 * Turns the active canvases' node trees into renderer calls once per frame, and can first walk the
 * same trees without drawing to list the sprites and texts the frame will need. Both walks start
 * by storing the viewport and canvas scale, which the conversions to pixels read, then go back to
 * front and parent before child. Opacity, press shade and clip are passed down by value, so a
 * change reaches only a node's own subtree. Images end as fills, texture copies or triangles,
 * texts as two textured triangles. Sizes and skip tests in the listing must match those of the
 * drawing, or pictures made ahead are not the ones asked for.
 */
#include "platform/sdl/UiRenderer.h"

#include "platform/scene/Node.h"
#include "platform/sdl/SpriteCache.h"
#include "platform/sdl/TextCache.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Material.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollList.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace sp {

namespace {

constexpr float PI = 3.14159265f;

// How much a pressed control and what it holds darken while held down.
constexpr float PRESSED_SHADE = 0.72f;

// The shade darkens red, green and blue but not alpha. Each product is clamped before it scales
// the sprite's byte, and the fraction is cut: full red at shade 0.72 on a sprite byte of 255 gives
// 183.6, so 183.
SDL_Color Tint(const Color& c, const Rgba& sprite, float alpha, float shade = 1) {
    auto ch = [](float v, std::uint8_t s) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * s); };
    return {ch(c.r * shade, sprite.r), ch(c.g * shade, sprite.g), ch(c.b * shade, sprite.b), ch(c.a * alpha, sprite.a)};
}

// No rectangle means no clip at all. Rectangles that do not meet must therefore give an empty one,
// since returning nothing would lift the clip and show everything.
std::optional<SDL_Rect> Intersect(const std::optional<SDL_Rect>& a, const SDL_Rect& b) {
    if (!a) return b;
    SDL_Rect out;
    if (!SDL_IntersectRect(&*a, &b, &out)) out = {0, 0, 0, 0};
    return out;
}

// The default takes in the three centre anchors.
TextAlign HorizontalOf(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperLeft:
        case TextAnchor::MiddleLeft:
        case TextAnchor::LowerLeft: return TextAlign::Left;
        case TextAnchor::UpperRight:
        case TextAnchor::MiddleRight:
        case TextAnchor::LowerRight: return TextAlign::Right;
        default: return TextAlign::Center;
    }
}

// 1 for the top row, 0 for the middle, -1 for the bottom.
int VerticalOf(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperLeft:
        case TextAnchor::UpperCenter:
        case TextAnchor::UpperRight: return 1;
        case TextAnchor::LowerLeft:
        case TextAnchor::LowerCenter:
        case TextAnchor::LowerRight: return -1;
        default: return 0;
    }
}

// Neither turned nor mirrored: drawn as a copy or a fill, on whole pixels when exact.
bool Upright(const UiMatrix& m) { return m.b == 0 && m.c == 0 && m.a > 0 && m.d > 0; }

// A plain rectangle covers all of its pixels: a fill draws it without a texture.
bool IsPlainRect(const Sprite& sprite) {
    // A shape sprite with no shape set counts as a rectangle too.
    return sprite.kind == SpriteKind::Shape && (sprite.shape == SpriteShape::Rect || sprite.shape == SpriteShape::None);
}

// Where a text goes and how it is drawn there.
struct TextPlace {
    UiRect rect;
    UiMatrix matrix;
    // Pixels on screen for one unit of the node's own space. DrawText divides the picture's size
    // by it to get back to local units.
    float pixelsPerUnit;
    TextStyle style;
    TextFit fit;
};

// Nothing for a text that is not drawn.
std::optional<TextPlace> PlaceText(const Node* node, const Text& text, float canvasScale) {
    // ListNode and DrawText both come through here, so the text asked for ahead has the very style
    // and fit that drawing asks for later.
    if (text.GetText().empty()) return std::nullopt;
    const UiRect r = RectTransform::LocalRect(node);
    const UiMatrix m = RectTransform::LocalToCanvas(node);
    // The text is laid out at the pixel size it has on screen (its node's scale included).
    const float nodeScale = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
    // A node scaled to almost nothing shows no text, and DrawText would divide by this scale.
    if (nodeScale < 1e-3f) return std::nullopt;
    // The node's scale is the square root of its matrix's area factor, so turning does not change
    // it. With a = d = 2 and a canvas scale of 0.5 this is 1 pixel per unit, and font size 20 is
    // drawn at 20 pixels.
    const float pixelsPerUnit = canvasScale * nodeScale;
    TextStyle style;
    style.pixelSize = std::max(4, static_cast<int>(std::lround(static_cast<float>(text.GetFontSize()) * pixelsPerUnit)));
    // Alpha stays 255 here and is applied when the picture is drawn. A fading text thus keeps one
    // style, and the cache need not draw it anew at each step.
    style.color = {static_cast<std::uint8_t>(std::clamp(text.GetColor().r, 0.0f, 1.0f) * 255),
                   static_cast<std::uint8_t>(std::clamp(text.GetColor().g, 0.0f, 1.0f) * 255),
                   static_cast<std::uint8_t>(std::clamp(text.GetColor().b, 0.0f, 1.0f) * 255), 255};
    style.align = HorizontalOf(text.Alignment());
    // At least 1, because a wrap width of 0 means no wrapping.
    if (text.HorizontalOverflow() == TextOverflow::Wrap) style.wrapWidth = std::max(1, static_cast<int>(r.width * pixelsPerUnit));
    // Best fit: smaller sizes, down to half, until the text fits its rectangle.
    TextFit fit;
    // The half pixel lets a picture of 100 pixels fit a box of 99.6. A text of 30 pixels may
    // shrink to 15, one of 6 only to 4. Without best fit the zero `smallest` keeps the size as it
    // is.
    if (text.BestFit()) fit = {r.width * pixelsPerUnit + 0.5f, r.height * pixelsPerUnit + 0.5f, std::max(4, style.pixelSize / 2)};
    return TextPlace{r, m, pixelsPerUnit, style, fit};
}

}  // namespace

UiRenderer::UiRenderer(SDL_Renderer* renderer, SpriteCache& sprites, TextCache& texts, std::shared_ptr<const LookBook> look)
    : renderer_(renderer), sprites_(sprites), texts_(texts), look_(std::move(look)), translucent_(renderer) {}

// Canvas y grows upward from the bottom, pixel y downward from the top. With a height of 720 and a
// scale of 0.5, canvas point (100, 200) lands on pixel (50, 620).
SDL_FPoint UiRenderer::ToPixels(float x, float y) const {
    return {x * scale_, static_cast<float>(viewport_.height) - y * scale_};
}

// Rounds the two corners and subtracts, as DrawUpright does when it snaps, instead of rounding the
// size. Edges at 10.4 and 20.6 give 21 - 10 = 11 pixels, though the width is 10.2. Only meaningful
// for an upright matrix, where two corners describe the rectangle.
void UiRenderer::SnappedSize(const UiMatrix& m, const UiRect& r, int& width, int& height) const {
    const SDL_FPoint p0 = ToPixels(m.Apply({r.x, r.y + r.height}).x, m.Apply({r.x, r.y + r.height}).y);
    const SDL_FPoint p1 = ToPixels(m.Apply({r.x + r.width, r.y}).x, m.Apply({r.x + r.width, r.y}).y);
    width = static_cast<int>(std::lround(p1.x) - std::lround(p0.x));
    height = static_cast<int>(std::lround(p1.y) - std::lround(p0.y));
}

// The upright box around all four corners, so a turned node gets a box larger than itself. It
// serves as sprite size, as off-screen test and as clip for scroll lists.
SDL_Rect UiRenderer::PixelBounds(const Node* node) const {
    const UiRect r = RectTransform::LocalRect(node);
    const UiMatrix m = RectTransform::LocalToCanvas(node);
    // Starts inside out, so that the first corner sets all four edges.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const Vec2& corner : {Vec2{r.x, r.y}, Vec2{r.x + r.width, r.y}, Vec2{r.x, r.y + r.height},
                               Vec2{r.x + r.width, r.y + r.height}}) {
        const Vec2 c = m.Apply(corner);
        const SDL_FPoint p = ToPixels(c.x, c.y);
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    return {static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)), static_cast<int>(std::ceil(x1 - x0)),
            static_cast<int>(std::ceil(y1 - y0))};
}

void UiRenderer::Draw(const Viewport& viewport) {
    viewport_ = viewport;
    scale_ = Canvas::ScaleFactor();
    auto canvases = Canvas::FrontToBack();
    // Walked in reverse, so the front canvas is drawn last and covers the others.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        const Canvas* canvas = *it;
        if (!canvas->IsActiveAndEnabled()) continue;
        // Only the groups above the canvas are counted here. DrawNode multiplies in the group on
        // the canvas's own node, which would otherwise count twice.
        DrawNode(canvas->GetNode(), {CanvasGroup::EffectiveAlpha(canvas->GetNode()->Parent()), 1}, std::nullopt);
    }
    // The last node drawn may have left its clip set, and it would cut whatever is drawn next.
    SDL_RenderSetClipRect(renderer_, nullptr);
}

// Appends to both lists without clearing them and draws nothing. It sets the same viewport and
// scale as Draw, so the requests hold only while neither changes.
void UiRenderer::ListAhead(const Viewport& viewport, std::vector<SpriteRequest>& sprites, std::vector<TextRequest>& texts) {
    viewport_ = viewport;
    scale_ = Canvas::ScaleFactor();
    auto canvases = Canvas::FrontToBack();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        const Canvas* canvas = *it;
        if (canvas->IsActiveAndEnabled())
            ListNode(canvas->GetNode(), CanvasGroup::EffectiveAlpha(canvas->GetNode()->Parent()), sprites, texts);
    }
}

void UiRenderer::ListNode(const Node* node, float alpha, std::vector<SpriteRequest>& sprites, std::vector<TextRequest>& texts) const {
    // What DrawNode, DrawImage and DrawText pass over is left out here too.
    if (!node->ActiveSelf() || node->IsDestroyed()) return;
    if (const auto* group = node->GetComponent<CanvasGroup>(); group && group->Enabled()) alpha *= group->Alpha();
    if (alpha <= 0.002f) return;
    // Plain rectangles and spotlights are drawn without a texture, so there is nothing to make
    // ahead for them.
    if (const auto* image = node->GetComponent<Image>(); image && image->Enabled() && image->GetSprite() &&
                                                         !IsPlainRect(*image->GetSprite()) && !IsSpotlight(*image)) {
        const SDL_Rect bounds = PixelBounds(node);
        const SDL_Rect screen{0, 0, viewport_.width, viewport_.height};
        const Sprite& sprite = *image->GetSprite();
        const SDL_Color color = Tint(image->GetColor(), sprite.color, alpha);
        if (bounds.w > 0 && bounds.h > 0 && SDL_HasIntersection(&bounds, &screen) && color.a != 0) {
            // DrawImage asks for the sprite at its bounds size first, even where an exact shape
            // then replaces it, so a shape can be listed twice.
            sprites.emplace_back(sprite, bounds.w, bounds.h);
            // The exact shape DrawImage asks for (a control held down, darker, is left to it).
            const UiMatrix m = RectTransform::LocalToCanvas(node);
            // An image that keeps its aspect is left out because DrawImage narrows its rectangle
            // by the finished texture's size, which is not known yet.
            if (sprite.kind == SpriteKind::Shape && image->Type() == ImageType::Simple && !image->PreserveAspect() && Upright(m)) {
                int w = 0, h = 0;
                SnappedSize(m, RectTransform::LocalRect(node), w, h);
                sprites.emplace_back(sprite, w, h, Rgba{color.r, color.g, color.b, color.a});
            }
        }
    }
    // Texts are listed even when off the screen, as DrawText does not test for that either.
    if (const auto* text = node->GetComponent<Text>(); text && text->Enabled())
        if (const auto place = PlaceText(node, *text, scale_)) texts.push_back({text->GetText(), place->style, place->fit});
    for (const auto& child : node->Children()) ListNode(child.get(), alpha, sprites, texts);
}

// A node's image comes first, then its text, then its children in order, so later siblings cover
// earlier ones.
void UiRenderer::DrawNode(const Node* node, Paint paint, std::optional<SDL_Rect> clip) {
    if (!node->ActiveSelf() || node->IsDestroyed()) return;
    if (const auto* group = node->GetComponent<CanvasGroup>(); group && group->Enabled()) paint.alpha *= group->Alpha();
    // At 0.002 even a full 255 comes to 0.51, which is cut to 0. Children can be skipped with the
    // node because they inherit its alpha.
    if (paint.alpha <= 0.002f) return;
    // Shades multiply, so a pressed control inside another pressed one is drawn at 0.72 x 0.72,
    // about 0.52.
    if (const auto* control = node->GetComponent<Selectable>(); control && control->IsPressed()) paint.shade *= PRESSED_SHADE;
    // Set anew for each node, since an earlier sibling's subtree may have left a narrower clip
    // behind.
    if (clip) SDL_RenderSetClipRect(renderer_, &*clip);
    else SDL_RenderSetClipRect(renderer_, nullptr);
    if (const auto* image = node->GetComponent<Image>(); image && image->Enabled()) DrawImage(node, *image, paint);
    if (const auto* text = node->GetComponent<Text>(); text && text->Enabled()) DrawText(node, *text, paint);
    // A scroll list shows its items only inside itself.
    if (const auto* list = node->GetComponent<ScrollList>(); list && list->Enabled()) clip = Intersect(clip, PixelBounds(node));
    // The clip is narrowed only after the list's own image and text are drawn, so it bears on the
    // children alone. Nested lists show just what lies inside both.
    for (const auto& child : node->Children()) DrawNode(child.get(), paint, clip);
}

// An image is a spotlight when its material has the look's radius property. An empty property name
// in the look turns spotlights off.
bool UiRenderer::IsSpotlight(const Image& image) const {
    const auto& material = image.GetMaterial();
    const SpotlightLook& spotlight = look_->Spotlight();
    return material && !spotlight.radius.empty() && material->HasProperty(spotlight.radius);
}

void UiRenderer::DrawImage(const Node* node, const Image& image, Paint paint) {
    const float alpha = paint.alpha;
    if (IsSpotlight(image)) return DrawSpotlight(node, image, alpha);

    UiRect r = RectTransform::LocalRect(node);
    const UiMatrix m = RectTransform::LocalToCanvas(node);
    const SDL_Rect bounds = PixelBounds(node);
    // An image wholly off the screen (a panel slid out) is not drawn, so its sprite is not made.
    const SDL_Rect screen{0, 0, viewport_.width, viewport_.height};
    // Tested against the screen only, not the current clip, so an item scrolled out of its list
    // may still have its sprite made.
    if (bounds.w <= 0 || bounds.h <= 0 || !SDL_HasIntersection(&bounds, &screen)) return;

    SDL_Texture* texture = nullptr;
    const auto& sprite = image.GetSprite();
    const Rgba spriteTint = sprite ? SpriteCache::DrawTint(*sprite) : Rgba{};
    SDL_Color color = Tint(image.GetColor(), spriteTint, alpha, paint.shade);
    // Must come before the sprite is asked for, so that an invisible image does not cause one to
    // be made.
    if (color.a == 0) return;
    const bool plainRect = sprite && IsPlainRect(*sprite);
    if (sprite && !plainRect) {
        texture = sprites_.Get(*sprite, bounds.w, bounds.h);
        // Shrinks the rectangle about its centre to the texture's proportions. A 200 x 100
        // rectangle with a square texture has ratio 2 against 1, so its width becomes 100 and x
        // moves right by 50.
        if (image.PreserveAspect() && texture) {
            int tw = 1, th = 1;
            SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
            const float aspect = static_cast<float>(tw) / static_cast<float>(th);
            if (r.width / r.height > aspect) {
                const float w = r.height * aspect;
                r.x += (r.width - w) / 2, r.width = w;
            } else {
                const float h = r.width / aspect;
                r.y += (r.height - h) / 2, r.height = h;
            }
        }
        // Without a texture the code below would paint a solid rectangle in place of the missing
        // sprite.
        if (!texture) return;
    }

    // An upright shape goes on whole pixels with its colour baked in: a plain copy, no scaling.
    bool snap = false;
    // Uses the rectangle after any change for aspect. If no exact shape is to be had, the scaled
    // texture and its tint stay in use and nothing is snapped.
    if (sprite && !plainRect && sprite->kind == SpriteKind::Shape && image.Type() == ImageType::Simple && Upright(m)) {
        int w = 0, h = 0;
        SnappedSize(m, r, w, h);
        if (SDL_Texture* exact = sprites_.GetExactShape(*sprite, w, h, {color.r, color.g, color.b, color.a})) {
            texture = exact;
            // The tint is already in the exact shape's pixels, so white keeps it from being
            // applied twice.
            color = {255, 255, 255, 255};
            snap = true;
        }
    }

    vertices_.clear();
    auto vertex = [&](float lx, float ly) {
        const Vec2 c = m.Apply({lx, ly});
        SDL_FPoint p = ToPixels(c.x, c.y);
        if (snap) p = {std::round(p.x), std::round(p.y)};
        // Local y grows upward but v downward, hence the 1 minus. A rectangle without width or
        // height gets 0 instead of a division by zero.
        const float u = r.width != 0 ? (lx - r.x) / r.width : 0, v = r.height != 0 ? 1 - (ly - r.y) / r.height : 0;
        vertices_.push_back({p, color, {u, v}});
    };
    const float fill = image.FillAmount();
    if (image.Type() == ImageType::Filled && image.GetFillMethod() == FillMethod::Radial360) {
        if (fill <= 0) return;
        // A pie growing clockwise from the top, fanned from the centre out to the rectangle's edge.
        const float cx = r.x + r.width / 2, cy = r.y + r.height / 2, hw = r.width / 2, hh = r.height / 2;
        // Angle 0 points up and grows clockwise, hence sine for x and cosine for y. The ray stops
        // at the nearer side: with half sizes 50 and 20, at 45 degrees the sides are 70.7 and 28.3
        // away, so the point is (20, 20) from the centre, on the top edge. The huge distance
        // stands in for a side the ray runs parallel to.
        auto edge = [&](float angle, float& ex, float& ey) {
            const float dx = std::sin(angle), dy = std::cos(angle);
            const float t = std::min(std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e9f, std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e9f);
            ex = cx + dx * t, ey = cy + dy * t;
        };
        // One step for each 7.5 degrees: a fill of 0.25 takes 12 triangles, one of 0.3 takes 15.
        const int steps = std::max(2, static_cast<int>(std::ceil(fill * 48)));
        for (int i = 0; i < steps; ++i) {
            float ax, ay, bx, by;
            edge(2 * PI * fill * static_cast<float>(i) / static_cast<float>(steps), ax, ay);
            edge(2 * PI * fill * static_cast<float>(i + 1) / static_cast<float>(steps), bx, by);
            vertex(cx, cy);
            vertex(ax, ay);
            vertex(bx, by);
        }
    } else {
        float right = r.x + r.width;
        // Every fill method other than Radial360 grows from the left edge. The texture is cut at
        // the same share, not squeezed.
        if (image.Type() == ImageType::Filled) {
            if (fill <= 0) return;
            right = r.x + r.width * fill;
        }
        const bool upright = Upright(m);
        if (upright) return DrawUpright(texture, color, m, r, right, snap);
        // Top-left first, as the renderer's quick path for rectangles expects.
        vertex(r.x, r.y + r.height), vertex(right, r.y + r.height), vertex(right, r.y);
        vertex(r.x, r.y + r.height), vertex(right, r.y), vertex(r.x, r.y);
    }
    // An opaque fill need not be blended, which the software renderer does far slower.
    const bool opaqueFill = !texture && color.a == 255;
    if (opaqueFill) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()), nullptr, 0);
    // Blending must be back on for later draws: untextured geometry such as the spotlight's soft
    // edge uses this mode, and TranslucentFill declines in any other.
    if (opaqueFill) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void UiRenderer::DrawUpright(SDL_Texture* texture, SDL_Color color, const UiMatrix& m, const UiRect& r, float right, bool snap) {
    // An unrotated rectangle is a plain copy or fill, far cheaper than triangles in software.
    const Vec2 topLeft = m.Apply({r.x, r.y + r.height}), bottomRight = m.Apply({right, r.y});
    SDL_FPoint p0 = ToPixels(topLeft.x, topLeft.y), p1 = ToPixels(bottomRight.x, bottomRight.y);
    // Rounds the same corners as SnappedSize, so the target is as large as the exact shape asked
    // for there.
    if (snap) p0 = {std::round(p0.x), std::round(p0.y)}, p1 = {std::round(p1.x), std::round(p1.y)};
    const SDL_FRect dst{p0.x, p0.y, p1.x - p0.x, p1.y - p0.y};
    if (dst.w <= 0 || dst.h <= 0) return;
    if (!texture) {
        // A see-through band on whole pixels (the top bar) is blended here, as the renderer would.
        const SDL_Rect whole{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w), static_cast<int>(dst.h)};
        // TranslucentFill takes whole pixels only, so a rectangle with any fraction goes to the
        // renderer, as does one that Fill refuses.
        const bool integral = static_cast<float>(whole.x) == dst.x && static_cast<float>(whole.y) == dst.y &&
                              static_cast<float>(whole.w) == dst.w && static_cast<float>(whole.h) == dst.h;
        if (integral && translucent_.Fill(whole, {color.r, color.g, color.b, color.a})) return;
        SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
        if (color.a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_RenderFillRectF(renderer_, &dst);
        if (color.a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        return;
    }
    int tw = 1, th = 1;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    const float shown = r.width > 0 ? (right - r.x) / r.width : 1;
    // Takes only the filled share of the texture: 64 pixels at a fill of 0.25 give 16. A tiny fill
    // still shows one column.
    const SDL_Rect src{0, 0, std::max(1, static_cast<int>(std::lround(static_cast<float>(tw) * shown))), th};
    // The exact copy takes a position but no size, so it is used only when the target matches the
    // texture pixel for pixel.
    if (snap && src.w == tw && dst.w == static_cast<float>(tw) && dst.h == static_cast<float>(th))
        return sprites_.DrawExactShape(texture, static_cast<int>(dst.x), static_cast<int>(dst.y));
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, color.a);
    SDL_RenderCopyF(renderer_, texture, &src, &dst);
    // The modulation stays on the texture, which the sprite cache can hand out again for an image
    // of another colour.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
}

void UiRenderer::DrawSpotlight(const Node* node, const Image& image, float alpha) {
    // Dark everywhere on the image except a circle about the centre property (a canvas point) with
    // the radius property's size.
    const Material& material = *image.GetMaterial();
    const SpotlightLook& spotlight = look_->Spotlight();
    const Material::Vector centre = material.GetVector(spotlight.center);
    // The radius is in canvas units like the centre. A negative one becomes 0, which leaves no
    // hole.
    const float radius = std::max(0.0f, material.GetFloat(spotlight.radius)) * scale_;
    const SDL_FPoint c = ToPixels(centre.x, centre.y);
    const SDL_Rect bounds = PixelBounds(node);
    SDL_Rect clip;
    SDL_RenderGetClipRect(renderer_, &clip);
    const bool clipped = !SDL_RectEmpty(&clip);
    SDL_Rect area = bounds;
    if (clipped) SDL_IntersectRect(&clip, &bounds, &area);
    // The rings drawn below reach past the image, so this clip is what gives the dark area its
    // rectangular edge. The clip found on entry is put back at the end.
    SDL_RenderSetClipRect(renderer_, &area);

    const SDL_Color dark = Tint(image.GetColor(), Rgba{}, alpha);
    // The same colour with no alpha, so that only the opacity changes across the soft edge and no
    // other hue shows in it.
    SDL_Color clear = dark;
    clear.a = 0;
    float far = 0;
    for (const SDL_FPoint corner : {SDL_FPoint{float(area.x), float(area.y)}, SDL_FPoint{float(area.x + area.w), float(area.y)},
                                    SDL_FPoint{float(area.x), float(area.y + area.h)}, SDL_FPoint{float(area.x + area.w), float(area.y + area.h)}})
        far = std::max(far, std::hypot(corner.x - c.x, corner.y - c.y));
    // The outer ring has straight sides that run inside its circle, by about 1.2 pixels at a
    // radius of 1000, so it is drawn a little beyond the farthest corner.
    far += 2;
    // The soft edge lies outside the radius and is 12 canvas units wide, 6 pixels at a scale of
    // 0.5. It is never wider than the radius itself.
    const float feather = std::min(radius, 6.0f * scale_ / 0.5f);
    constexpr int SEGMENTS = 64;
    vertices_.clear();
    // Builds the band between two radii from 64 pieces of two triangles each, with c0 on the inner
    // edge and c1 on the outer, so the renderer blends from one to the other.
    auto ring = [&](float r0, SDL_Color c0, float r1, SDL_Color c1) {
        for (int i = 0; i < SEGMENTS; ++i) {
            const float a0 = 2 * PI * static_cast<float>(i) / SEGMENTS, a1 = 2 * PI * static_cast<float>(i + 1) / SEGMENTS;
            const SDL_FPoint p0{c.x + std::cos(a0) * r0, c.y + std::sin(a0) * r0}, p1{c.x + std::cos(a1) * r0, c.y + std::sin(a1) * r0};
            const SDL_FPoint q0{c.x + std::cos(a0) * r1, c.y + std::sin(a0) * r1}, q1{c.x + std::cos(a1) * r1, c.y + std::sin(a1) * r1};
            vertices_.insert(vertices_.end(), {{p0, c0, {0, 0}}, {q0, c1, {0, 0}}, {q1, c1, {0, 0}},
                                               {p0, c0, {0, 0}}, {q1, c1, {0, 0}}, {p1, c0, {0, 0}}});
        }
    };
    // A hole that reaches past the farthest corner leaves nothing to darken. Otherwise the soft
    // band comes first, cut off at `far`, and the solid band follows if there is room beyond it.
    if (radius < far) {
        ring(radius, clear, std::min(radius + feather, far), dark);
        if (radius + feather < far) ring(radius + feather, dark, far, dark);
        SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()), nullptr, 0);
    }
    if (clipped) SDL_RenderSetClipRect(renderer_, &clip);
    else SDL_RenderSetClipRect(renderer_, nullptr);
}

void UiRenderer::DrawText(const Node* node, const Text& text, Paint paint) {
    const float alpha = paint.alpha;
    const auto place = PlaceText(node, text, scale_);
    if (!place) return;
    const UiRect& r = place->rect;
    const UiMatrix& m = place->matrix;
    const float pixelsPerUnit = place->pixelsPerUnit;
    const TextStyle& style = place->style;
    // Best fit may return a smaller picture than the style asks for, so the placing below goes by
    // the picture's own size.
    const TextImage image = texts_.GetFitted(text.GetText(), style, place->fit);
    if (!image.texture) return;
    // Back to local units, which the matrix and the canvas scale enlarge again: 120 pixels at 2
    // pixels per unit are 60 units, shown as 120 pixels.
    const float w = static_cast<float>(image.width) / pixelsPerUnit, h = static_cast<float>(image.height) / pixelsPerUnit;
    // In a rectangle 100 wide from x = 0, a text of 60 starts at 0, 40 or 20 for left, right and
    // centre. One wider than the rectangle hangs over on the side away from its alignment, or on
    // both when centred.
    const float x = style.align == TextAlign::Left ? r.x : style.align == TextAlign::Right ? r.x + r.width - w : r.x + (r.width - w) / 2;
    const int vertical = VerticalOf(text.Alignment());
    const float y = vertical > 0 ? r.y + r.height - h : vertical < 0 ? r.y : r.y + (r.height - h) / 2;
    // The text's colour is already in the picture, so the vertices carry only a grey for the press
    // shade and the alpha left out of the style.
    const auto shade = static_cast<Uint8>(std::clamp(paint.shade, 0.0f, 1.0f) * 255);
    const SDL_Color color{shade, shade, shade, static_cast<Uint8>(std::clamp(text.GetColor().a * alpha, 0.0f, 1.0f) * 255)};
    vertices_.clear();
    auto vertex = [&](float lx, float ly, float u, float v) {
        const Vec2 c = m.Apply({lx, ly});
        vertices_.push_back({ToPixels(c.x, c.y), color, {u, v}});
    };
    // y is the picture's bottom edge, so its top row, v = 0, belongs at y + h.
    vertex(x, y + h, 0, 0), vertex(x + w, y + h, 1, 0), vertex(x + w, y, 1, 1);
    vertex(x, y + h, 0, 0), vertex(x + w, y, 1, 1), vertex(x, y, 0, 1);
    SDL_RenderGeometry(renderer_, image.texture, vertices_.data(), 6, nullptr, 0);
}

}  // namespace sp
