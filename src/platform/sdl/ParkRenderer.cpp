#include "platform/sdl/ParkRenderer.h"

#include "platform/assets/Sprite.h"
#include "platform/look/Animator.h"
#include "platform/look/Camera.h"
#include "platform/look/Light.h"
#include "platform/look/ParticleEffect.h"
#include "platform/look/Renderer.h"
#include "platform/motion/PathRegistry.h"
#include "platform/scene/Node.h"
#include "platform/sdl/MaterialLook.h"
#include "platform/sdl/SpriteCache.h"
#include "platform/sdl/TextCache.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace sp {

namespace {

constexpr float PI = 3.14159265f;
// The sun's intensity at which colours are shown as they are.
constexpr float FULL_LIGHT = 0.8f;
// Layers: ground and water first, then shadows, then models far to near, then labels.
constexpr int LAYER_GROUND = 0;
constexpr int LAYER_SHADOW = 1;
constexpr int LAYER_MODEL = 2;
constexpr int LAYER_LABEL = 3;
// Visitors are drawn larger than life about their feet, so they read well from the park camera.
constexpr float FIGURE_SCALE = 1.7f;

Rgba WithAlpha(Rgba c, std::uint8_t a) { return {c.r, c.g, c.b, a}; }

bool StartsWith(const std::string& s, std::string_view prefix) { return s.rfind(prefix, 0) == 0; }

// The animator that poses a body part: the nearest one at or above it.
const Animator* PoseOf(const Node* node) {
    for (const Node* n = node; n; n = n->Parent())
        if (const auto* a = n->GetComponent<Animator>()) return a;
    return nullptr;
}

// The first shown image with a sprite below a node, through shown nodes only.
const Image* IconOf(const Node* node) {
    for (const auto& child : node->Children()) {
        if (!child->ActiveSelf() || child->IsDestroyed()) continue;
        if (const auto* image = child->GetComponent<Image>(); image && image->Enabled() && image->GetSprite()) return image;
        if (const Image* below = IconOf(child.get())) return below;
    }
    return nullptr;
}

}  // namespace

Vec3 ParkRenderer::Xform::Apply(const Vec3& l) const {
    return position + rotation * Vec3{l.x * scale.x, l.y * scale.y, l.z * scale.z};
}

ParkRenderer::ParkRenderer(SDL_Renderer* renderer, SpriteCache& sprites, TextCache& texts)
    : renderer_(renderer), sprites_(sprites), texts_(texts) {}

ParkRenderer::Projected ParkRenderer::Project(const Vec3& world) const {
    // The camera's own projection, with its transform taken once per picture.
    const Vec3 v = view_.inverseRotation * (world - view_.position);
    const float scale = view_.orthographic ? 1.0f : (std::fabs(v.z) > 1e-6f ? 1.0f / v.z : 0.0f);
    const float ndcX = v.x * scale / view_.halfWidth;
    const float ndcY = v.y * scale / view_.halfHeight;
    const float x = (ndcX + 1) * 0.5f * view_.pixelWidth, y = (ndcY + 1) * 0.5f * view_.pixelHeight;
    return {{x, static_cast<float>(viewport_.height) - y}, v.z, v.z > view_.nearClip};
}

bool ParkRenderer::OnScreen(const DrawList::Point& p, float margin) const {
    return p.x > -margin && p.y > -margin && p.x < static_cast<float>(viewport_.width) + margin &&
           p.y < static_cast<float>(viewport_.height) + margin;
}

Vec3 ParkRenderer::WorldPosition(const Node* node) const {
    for (auto it = path_.rbegin(); it != path_.rend(); ++it)
        if (it->node == node) return it->world.position;
    return node->Position();
}

const Node* ParkRenderer::AnimatedRoot(const Node* node) const {
    for (const Node* n = node; n; n = n->Parent())
        if (n->GetComponent<Animator>()) return n;
    return node;
}

float ParkRenderer::PixelsPerUnit(const Vec3& world) const {
    const Projected a = Project(world), b = Project(world + Vec3{0, 1, 0});
    return std::hypot(a.p.x - b.p.x, a.p.y - b.p.y);
}

Rgba ParkRenderer::Dim(Rgba c) const { return MaterialLook::Shade(c, brightness_); }

Rgba ParkRenderer::Lit(Rgba color, const Vec3& normal) const {
    const float diffuse = std::max(0.0f, -Vec3::Dot(normal, lightDirection_));
    return MaterialLook::Shade(color, brightness_ * (0.62f + 0.38f * diffuse));
}

void ParkRenderer::AddFace(const Vec3* c, int count, Rgba color, bool twoSided, int layer) {
    if (count < 3) return;
    Vec3 normal = Vec3::Cross(c[1] - c[0], c[2] - c[0]).Normalized();
    Vec3 centre{};
    for (int i = 0; i < count; ++i) centre += c[i];
    centre = centre / static_cast<float>(count);
    const bool facesAway = Vec3::Dot(normal, centre - cameraPosition_) > 0;
    if (facesAway && !twoSided) return;
    if (facesAway) normal = -normal;
    DrawList::Point pts[8];
    float depth = 0;
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (int i = 0; i < count && i < 8; ++i) {
        const Projected p = Project(c[i]);
        if (!p.visible) return;
        pts[i] = p.p;
        depth = std::max(depth, p.depth);
        x0 = std::min(x0, p.p.x), y0 = std::min(y0, p.p.y), x1 = std::max(x1, p.p.x), y1 = std::max(y1, p.p.y);
    }
    if (x1 < 0 || y1 < 0 || x0 > static_cast<float>(viewport_.width) || y0 > static_cast<float>(viewport_.height)) return;
    // Sorting by the centre keeps neighbouring faces of one model in a sensible order.
    list_.Begin(layer, Project(centre).depth * 0.5f + depth * 0.5f);
    list_.Polygon(pts, std::min(count, 8), Lit(color, normal));
}

void ParkRenderer::AddBox(const Xform& x, const Vec3& a, const Vec3& b, Rgba color) {
    const Vec3 v[8] = {x.Apply({a.x, a.y, a.z}), x.Apply({b.x, a.y, a.z}), x.Apply({b.x, b.y, a.z}), x.Apply({a.x, b.y, a.z}),
                       x.Apply({a.x, a.y, b.z}), x.Apply({b.x, a.y, b.z}), x.Apply({b.x, b.y, b.z}), x.Apply({a.x, b.y, b.z})};
    // Corners wound so every face's normal points out of the box.
    const int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {3, 7, 6, 2}, {0, 4, 7, 3}, {1, 2, 6, 5}};
    for (const auto& f : faces) {
        const Vec3 q[4] = {v[f[0]], v[f[1]], v[f[2]], v[f[3]]};
        AddFace(q, 4, color, false);
    }
}

void ParkRenderer::AddShadow(const Vec3& g, float radius) {
    const Projected c = Project({g.x, 0.02f, g.z});
    if (!c.visible) return;
    const Projected r = Project({g.x + radius, 0.02f, g.z});
    const Projected f = Project({g.x, 0.02f, g.z + radius});
    const float rx = std::max(std::hypot(r.p.x - c.p.x, r.p.y - c.p.y), std::hypot(f.p.x - c.p.x, f.p.y - c.p.y));
    list_.Begin(LAYER_SHADOW, c.depth);
    // Two discs give the shadow a soft edge.
    list_.Circle(c.p, rx * 1.25f, rx * 0.55f, {0, 0, 0, 28}, 16);
    list_.Circle(c.p, rx * 0.9f, rx * 0.4f, {0, 0, 0, 40}, 16);
}

void ParkRenderer::AddPlane(const Node* node, const Xform& x, const std::string& material, Rgba color) {
    const Vec3 c[4] = {x.Apply({-0.5f, 0, -0.5f}), x.Apply({-0.5f, 0, 0.5f}), x.Apply({0.5f, 0, 0.5f}), x.Apply({0.5f, 0, -0.5f})};
    // A pool fading out (its animator's "Fade") grows transparent.
    if (const auto* anim = node->GetComponent<Animator>(); anim && anim->CurrentTrigger() == "Fade")
        color.a = static_cast<std::uint8_t>(255 * std::clamp(1.0f - anim->StateTime() / 1.4f, 0.0f, 1.0f));
    const bool water = StartsWith(material, "Material/pool");
    if (!water) {
        ground_ = color;
        AddFace(c, 4, color, true, LAYER_GROUND);
        return;
    }
    // The pool: a stone rim, the water, and a few moving glints.
    const Xform rim{x.position + Vec3{0, -0.01f, 0}, x.rotation, {x.scale.x + 1.6f, x.scale.y, x.scale.z + 1.6f}};
    const Vec3 r[4] = {rim.Apply({-0.5f, 0, -0.5f}), rim.Apply({-0.5f, 0, 0.5f}), rim.Apply({0.5f, 0, 0.5f}), rim.Apply({0.5f, 0, -0.5f})};
    if (color.a == 255) AddFace(r, 4, {236, 230, 214, 255}, true, LAYER_GROUND);
    AddFace(c, 4, color, true, LAYER_GROUND);
    const Rgba glint = WithAlpha(MaterialLook::Shade(color, 1.5f), static_cast<std::uint8_t>(color.a / 2));
    for (int i = 0; i < 5; ++i) {
        const float t = static_cast<float>(std::fmod(time_ * 0.15 + i * 0.21, 1.0));
        const float zl = -0.45f + 0.9f * t, xl = -0.35f + 0.15f * static_cast<float>(i % 3);
        const Projected a = Project(x.Apply({xl, 0.01f, zl})), b = Project(x.Apply({xl + 0.3f, 0.01f, zl}));
        if (!a.visible || !b.visible) continue;
        list_.Begin(LAYER_GROUND, -1.0f);
        list_.Line(a.p, b.p, 2.0f, glint);
    }
}

void ParkRenderer::AddCable(const std::vector<Vec3>& points, Rgba color, float width) {
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const Projected a = Project(points[i]), b = Project(points[i + 1]);
        if (!a.visible || !b.visible) continue;
        list_.Begin(LAYER_MODEL, std::max(a.depth, b.depth) + 0.5f);
        list_.Line(a.p, b.p, width, Dim(color));
    }
}

void ParkRenderer::AddTrough(const std::string& pathName, const std::string& material, Rgba color, bool water) {
    if (!PathRegistry::Get().Contains(pathName)) return;
    const auto path = PathRegistry::Get().Find(pathName);
    // The last three way points are in the pool: the slide ends where the rider lets go.
    const int end = path->Count() - 3;
    if (end < 2) return;
    std::vector<Vec3>& pts = points_;
    pts.clear();
    for (int i = 0; i < end; ++i) pts.push_back(path->At(i).position);
    if (StartsWith(material, "Material/zipline")) {
        AddCable(pts, color, std::max(2.0f, PixelsPerUnit(pts.front()) * 0.15f));
        return;
    }
    const float half = water ? 0.55f : 0.95f;
    const float floorDrop = water ? 0.22f : 0.3f;
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        const Vec3 a = pts[i] - Vec3{0, floorDrop, 0}, b = pts[i + 1] - Vec3{0, floorDrop, 0};
        const Vec3 along = (b - a).Normalized();
        const Vec3 side = Vec3::Cross(Vec3::Up(), along).Normalized() * half;
        const Vec3 floor[4] = {a - side, b - side, b + side, a + side};
        AddFace(floor, 4, color, true);
        if (water) continue;
        const Vec3 up{0, 0.7f, 0};
        const Vec3 left[4] = {a - side, a - side + up, b - side + up, b - side};
        const Vec3 right[4] = {a + side, b + side, b + side + up, a + side + up};
        AddFace(left, 4, MaterialLook::Shade(color, 0.85f), true);
        AddFace(right, 4, MaterialLook::Shade(color, 0.85f), true);
        // Posts hold the slide up every few steps.
        if (i % 3 == 0 && a.y > 1.0f) {
            const Projected top = Project(a), foot = Project({a.x, 0, a.z});
            if (top.visible && foot.visible) {
                list_.Begin(LAYER_MODEL, foot.depth + 0.3f);
                list_.Line(top.p, foot.p, std::max(1.5f, PixelsPerUnit(a) * 0.3f), Dim({200, 200, 205, 255}));
            }
        }
    }
}

void ParkRenderer::AddFigure(const Node* body, Rgba color) {
    const Node* root = AnimatedRoot(body);
    const Animator* anim = PoseOf(body);
    static const std::string NO_POSE;
    const std::string& pose = anim ? anim->CurrentTrigger() : NO_POSE;
    const Vec3 feet = WorldPosition(root);
    const Vec3 pelvis = feet + (WorldPosition(body) - feet) * FIGURE_SCALE;
    const Projected hip = Project(pelvis);
    if (!hip.visible) return;
    const float u = PixelsPerUnit(pelvis) * FIGURE_SCALE;
    if (!OnScreen(hip.p, 2 * u)) return;
    // Which way the figure faces on screen, for leaning and legs.
    const Projected ahead = Project(pelvis + root->Forward());
    const float dir = ahead.p.x >= hip.p.x ? 1.0f : -1.0f;
    const float t = static_cast<float>(time_) + static_cast<float>(reinterpret_cast<std::uintptr_t>(root) % 97) * 0.13f;

    const bool walking = StartsWith(pose, "Walk") || pose == "Run";
    const bool sitting = StartsWith(pose, "Slide") || StartsWith(pose, "Inzipline");
    const bool falling = StartsWith(pose, "Fall");
    const bool swimming = pose == "Swimming" || pose == "IntoWater";
    const float stride = walking ? std::sin(t * (pose == "Run" ? 14.0f : 9.0f)) : 0.0f;

    const DrawList::Point h = hip.p;
    auto at = [&](float dx, float dy) { return DrawList::Point{h.x + dx * u, h.y - dy * u}; };
    const Rgba skin = Dim({246, 205, 170, 255});
    const Rgba suit = Dim(color);
    const Rgba limb = Dim(MaterialLook::Shade({246, 205, 170, 255}, 0.92f));
    const float limbWidth = std::max(1.5f, 0.2f * u);

    list_.Begin(LAYER_MODEL, hip.depth);
    if (swimming) {
        // Only head and shoulders above the water, with rings of ripples.
        const float bob = 0.05f * std::sin(t * 4.0f);
        const float ripple = static_cast<float>(std::fmod(t, 1.2));
        list_.Circle(at(0, -0.85f), (0.5f + ripple * 0.6f) * u, (0.2f + ripple * 0.25f) * u,
                     {255, 255, 255, static_cast<std::uint8_t>(110 * (1.0f - ripple / 1.2f))}, 16);
        list_.Line(at(-0.35f, -0.6f + bob), at(-0.7f * dir, -0.35f + 0.3f * std::sin(t * 5)), limbWidth, limb);
        list_.Circle(at(0, -0.55f + bob), 0.32f * u, 0.22f * u, suit, 12);
        list_.Circle(at(0, -0.25f + bob), 0.26f * u, 0.26f * u, skin, 12);
        return;
    }
    if (sitting) {
        // On a ring or a handle: legs out in front, arms up to hold on.
        list_.Line(at(0.05f * dir, 0), at(0.75f * dir, 0.05f), limbWidth, limb);
        list_.Line(at(-0.05f * dir, 0.02f), at(0.7f * dir, -0.05f), limbWidth, limb);
        list_.Line(at(0, 0.75f), at(0.25f * dir, 1.25f), limbWidth, limb);
    } else if (falling) {
        list_.Line(at(-0.1f, 0), at(-0.45f, -0.8f), limbWidth, limb);
        list_.Line(at(0.1f, 0), at(0.45f, -0.8f), limbWidth, limb);
        list_.Line(at(-0.2f, 0.75f), at(-0.6f, 1.4f), limbWidth, limb);
        list_.Line(at(0.2f, 0.75f), at(0.6f, 1.4f), limbWidth, limb);
    } else {
        // Standing or walking: legs swing opposite each other, arms with them.
        list_.Line(at(-0.12f, 0), at(-0.12f + 0.3f * stride, -0.9f), limbWidth, limb);
        list_.Line(at(0.12f, 0), at(0.12f - 0.3f * stride, -0.9f), limbWidth, limb);
        list_.Line(at(-0.3f, 0.75f), at(-0.36f - 0.25f * stride, 0.15f), limbWidth * 0.85f, limb);
        list_.Line(at(0.3f, 0.75f), at(0.36f + 0.25f * stride, 0.15f), limbWidth * 0.85f, limb);
    }
    const float bob = walking ? 0.04f * std::fabs(stride) : 0.02f * std::sin(t * 2.0f);
    // Body: a rounded torso; head above it.
    list_.Circle(at(0, 0.45f + bob), 0.33f * u, 0.5f * u, suit, 14);
    list_.Circle(at(0, 1.15f + bob), 0.28f * u, 0.28f * u, skin, 14);
    list_.Circle(at(0.1f * dir, 1.2f + bob), 0.05f * u, 0.05f * u, Dim({60, 40, 30, 255}), 6);
}

void ParkRenderer::AddCap(const Node* node, Rgba color) {
    const Vec3 feet = WorldPosition(AnimatedRoot(node));
    const Vec3 at = feet + (WorldPosition(node) - feet) * FIGURE_SCALE;
    const Projected c = Project(at);
    if (!c.visible) return;
    const float u = PixelsPerUnit(at) * FIGURE_SCALE;
    if (!OnScreen(c.p, u)) return;
    list_.Begin(LAYER_MODEL, c.depth - 0.2f);
    // A cap: a crown and its brim, sitting on the head below the node.
    list_.Circle({c.p.x, c.p.y + 0.05f * u}, 0.3f * u, 0.1f * u, Dim(MaterialLook::Shade(color, 0.8f)), 10);
    list_.Circle({c.p.x, c.p.y - 0.02f * u}, 0.22f * u, 0.16f * u, Dim(color), 10);
}

void ParkRenderer::AddRing(const Xform& x, Rgba color) {
    constexpr int SEGMENTS = 16;
    const Projected centre = Project(x.position);
    if (!centre.visible) return;
    DrawList::Point outer[SEGMENTS + 1], inner[SEGMENTS + 1];
    for (int i = 0; i <= SEGMENTS; ++i) {
        const float a = 2 * PI * static_cast<float>(i) / SEGMENTS;
        outer[i] = Project(x.Apply({std::cos(a) * 0.9f, 0, std::sin(a) * 0.9f})).p;
        inner[i] = Project(x.Apply({std::cos(a) * 0.4f, 0, std::sin(a) * 0.4f})).p;
    }
    list_.Begin(LAYER_MODEL, centre.depth + 0.3f);
    const Rgba c = Dim(color), light = Dim(MaterialLook::Shade(color, 1.3f));
    for (int i = 0; i < SEGMENTS; ++i) list_.Quad(outer[i], outer[i + 1], inner[i + 1], inner[i], i % 4 < 2 ? c : light);
}

void ParkRenderer::AddGlyph(const Xform& x, std::string_view glyph) {
    Sprite sprite;
    sprite.kind = SpriteKind::Emoji;
    sprite.glyph = std::string(glyph);
    sprite.name = sprite.glyph;
    const Projected foot = Project(x.position);
    if (!foot.visible) return;
    const float size = PixelsPerUnit(x.position) * 4.0f * std::max(0.3f, x.scale.y);
    SDL_Texture* texture = sprites_.Get(sprite, static_cast<int>(size), static_cast<int>(size));
    if (!texture) return;
    AddShadow(x.position, 1.2f);
    list_.Begin(LAYER_MODEL, foot.depth, texture);
    list_.Image({foot.p.x - size / 2, foot.p.y - size}, {foot.p.x + size / 2, foot.p.y}, Dim({255, 255, 255, 255}));
}

void ParkRenderer::AddBurst(const Node* node, float playTime) {
    const Vec3 at = WorldPosition(node);
    const Projected c = Project(at);
    if (!c.visible) return;
    const std::string& name = node->Name();
    // Looping sprays repeat their puff; one-shot effects fade after a second.
    const bool spray = StartsWith(name, "spray") || name == "SpeedUpFx";
    const float life = spray ? static_cast<float>(std::fmod(playTime, 0.6f)) / 0.6f : playTime / 1.0f;
    if (life >= 1.0f) return;
    const float u = PixelsPerUnit(at);
    if (!OnScreen(c.p, 4 * u)) return;
    Rgba base = spray ? Rgba{225, 245, 255, 255} : Rgba{255, 214, 80, 255};
    const bool fireworks = StartsWith(name, "firework");
    const bool glow = name == "Particles";
    list_.Begin(LAYER_MODEL, c.depth - 0.5f);
    if (glow) {
        list_.Circle(c.p, 0.9f * u, 1.1f * u, {255, 220, 90, 60}, 16);
        return;
    }
    const int count = spray ? 6 : 10;
    const float reach = (spray ? 1.0f : 2.5f) * u * (0.3f + life);
    const auto alpha = static_cast<std::uint8_t>(230 * (1.0f - life));
    for (int i = 0; i < count; ++i) {
        const float a = 2 * PI * (static_cast<float>(i) + 0.5f * (playTime > 0 ? 1.0f : 0.0f)) / static_cast<float>(count);
        const Rgba color = fireworks ? MaterialLook::FromHsv(static_cast<float>(i) * 36.0f, 0.7f, 1.0f) : base;
        const float lift = spray ? -std::fabs(std::sin(a)) : std::sin(a);
        list_.Circle({c.p.x + std::cos(a) * reach, c.p.y + lift * reach}, std::max(1.5f, 0.18f * u), std::max(1.5f, 0.18f * u),
                     WithAlpha(color, alpha), 6);
    }
}

void ParkRenderer::AddWorldText(const Node* node) {
    const auto* text = node->GetComponent<Text>();
    if (!text || !text->Enabled() || text->GetText().empty()) return;
    const Projected c = Project(WorldPosition(node));
    if (!c.visible || !OnScreen(c.p, 200)) return;
    const Color& color = text->GetColor();
    TextStyle style;
    style.pixelSize = std::max(8, static_cast<int>(static_cast<float>(text->GetFontSize()) * viewport_.width / 1080.0f * 0.85f));
    style.color = {static_cast<std::uint8_t>(color.r * 255), static_cast<std::uint8_t>(color.g * 255),
                   static_cast<std::uint8_t>(color.b * 255), 255};
    TextStyle outline = style;
    outline.color = {30, 40, 60, 255};
    const TextImage back = texts_.Get(text->GetText(), outline);
    const TextImage front = texts_.Get(text->GetText(), style);
    if (!front.texture) return;
    const auto alpha = static_cast<std::uint8_t>(std::clamp(color.a, 0.0f, 1.0f) * 255);
    DrawList::Point tl{c.p.x - front.width / 2.0f, c.p.y - front.height / 2.0f};
    // Labels that would land on one drawn before (two coins paid at once) move up above it.
    const float w = static_cast<float>(front.width), h = static_cast<float>(front.height);
    for (bool moved = true; moved;) {
        moved = false;
        for (const SDL_FRect& other : labels_) {
            if (tl.x < other.x + other.w && other.x < tl.x + w && tl.y < other.y + other.h && other.y < tl.y + h) {
                tl.y = other.y - h;
                moved = true;
            }
        }
    }
    labels_.push_back({tl.x, tl.y, w, h});
    for (const auto& [dx, dy] : {std::pair{-1.5f, 0.0f}, {1.5f, 0.0f}, {0.0f, -1.5f}, {0.0f, 1.5f}}) {
        list_.Begin(LAYER_LABEL, c.depth, back.texture);
        list_.Image({tl.x + dx, tl.y + dy}, {tl.x + dx + back.width, tl.y + dy + back.height}, {255, 255, 255, alpha});
    }
    list_.Begin(LAYER_LABEL, c.depth - 0.01f, front.texture);
    list_.Image(tl, {tl.x + front.width, tl.y + front.height}, {255, 255, 255, alpha});
    // A shown image inside the text is its icon (the cap of the character who paid): drawn just
    // in front of the text at the text's height, never over it.
    if (const Image* icon = IconOf(node); icon) {
        const float side = static_cast<float>(front.height) * 0.8f;
        SDL_Texture* texture = sprites_.Get(*icon->GetSprite(), static_cast<int>(side), static_cast<int>(side));
        if (!texture) return;
        const Rgba tint = SpriteCache::DrawTint(*icon->GetSprite());
        const DrawList::Point at{tl.x - side - 3.0f, tl.y + (h - side) / 2};
        list_.Begin(LAYER_LABEL, c.depth - 0.01f, texture);
        list_.Image(at, {at.x + side, at.y + side},
                    {tint.r, tint.g, tint.b, static_cast<std::uint8_t>(tint.a * alpha / 255)});
    }
}

void ParkRenderer::AddMesh(const Node* node, const Xform& x, const MeshRenderer& renderer) {
    const std::string& mesh = renderer.Mesh();
    const std::string& material = renderer.Material();
    const Rgba color = MaterialLook::ColorOf(material);

    if (mesh == "Plane") return AddPlane(node, x, material, color);
    if (StartsWith(mesh, "Path:")) return AddTrough(mesh.substr(5), material, color, node->Name() == "water");
    if (mesh == "Body") return AddFigure(node, color);
    if (mesh == "Leg") return;  // drawn with the body
    if (mesh == "Cap") return AddCap(node, color);
    if (mesh == "Ring") return AddRing(x, color);
    if (const std::string_view glyph = MaterialLook::GlyphOf(mesh); !glyph.empty()) return AddGlyph(x, glyph);
    if (mesh == "Box") return AddBox(x, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, color);
    if (mesh == "Tower") {
        // Four legs and a deck; the node stands on the ground, scaled to the tower's size.
        const float l = 0.08f;
        for (const auto& [cx, cz] : {std::pair{-0.42f, -0.42f}, {0.42f, -0.42f}, {-0.42f, 0.42f}, {0.42f, 0.42f}})
            AddBox(x, {cx - l, 0, cz - l}, {cx + l, 0.97f, cz + l}, MaterialLook::Shade(color, 0.8f));
        AddBox(x, {-0.5f, 0.96f, -0.5f}, {0.5f, 1.0f, 0.5f}, color);
        AddShadow(x.position, 3.5f);
        return;
    }
    if (mesh == "Station") return AddBox(x, {-2.5f, -0.5f, -2.5f}, {2.5f, 0.0f, 2.5f}, color);
    if (mesh == "Door") {
        AddBox(x, {-1.3f, 0, -0.3f}, {-0.9f, 3.0f, 0.3f}, color);
        AddBox(x, {0.9f, 0, -0.3f}, {1.3f, 3.0f, 0.3f}, color);
        AddBox(x, {-1.3f, 3.0f, -0.3f}, {1.3f, 3.5f, 0.3f}, color);
        return;
    }
    if (mesh == "TicketOffice") {
        AddBox(x, {-6.5f, 0, -1.2f}, {6.5f, 3.4f, 2.4f}, color);
        AddBox(x, {-7.0f, 3.4f, -1.8f}, {7.0f, 4.0f, 2.8f}, MaterialLook::Shade(color, 1.35f));
        // The counters in front of the three windows.
        for (float wx : {-4.0f, 0.0f, 4.0f}) AddBox(x, {wx - 1.4f, 0, -1.7f}, {wx + 1.4f, 1.0f, -1.2f}, {240, 236, 225, 255});
        AddShadow(x.position, 6.0f);
        return;
    }
    if (mesh == "LiftWheel") {
        const Projected top = Project(x.position), foot = Project({x.position.x, 0, x.position.z});
        if (!top.visible || !foot.visible) return;
        const float u = PixelsPerUnit(x.position);
        list_.Begin(LAYER_MODEL, foot.depth);
        list_.Line(foot.p, top.p, std::max(2.0f, 0.5f * u), Dim(color));
        list_.Circle(top.p, 0.9f * u, 0.9f * u, Dim(MaterialLook::Shade(color, 0.7f)), 14);
        AddShadow(x.position, 1.0f);
        return;
    }
    if (StartsWith(mesh, "Chair")) {
        // A bench for as many riders as the model has seats, hanging from the cable above.
        const int seats = std::max(1, std::atoi(mesh.c_str() + 5));
        const float w = 0.55f * static_cast<float>(seats);
        const Projected hang = Project(x.Apply({0, 2.2f, 0})), seat = Project(x.Apply({0, 0.1f, 0}));
        if (hang.visible && seat.visible) {
            list_.Begin(LAYER_MODEL, seat.depth + 0.1f);
            list_.Line(hang.p, seat.p, std::max(1.5f, 0.12f * PixelsPerUnit(x.position)), Dim(color));
        }
        AddBox(x, {-w, -0.1f, -0.4f}, {w, 0.1f, 0.4f}, MaterialLook::Shade(color, 1.4f));
        AddBox(x, {-w, 0.1f, 0.3f}, {w, 0.8f, 0.4f}, MaterialLook::Shade(color, 1.2f));
        return;
    }
    if (mesh == "Handle") {
        const Projected a = Project(x.Apply({-0.5f, 0, 0})), b = Project(x.Apply({0.5f, 0, 0})), top = Project(x.Apply({0, 0.6f, 0}));
        if (!a.visible || !b.visible || !top.visible) return;
        const float u = PixelsPerUnit(x.position);
        list_.Begin(LAYER_MODEL, a.depth);
        list_.Line(a.p, b.p, std::max(1.5f, 0.15f * u), Dim(color));
        list_.Line({(a.p.x + b.p.x) / 2, (a.p.y + b.p.y) / 2}, top.p, std::max(1.0f, 0.1f * u), Dim(color));
        return;
    }
    if (mesh == "Trail") {
        const Projected a = Project(x.position), b = Project(x.Apply({0, 0, -3.0f}));
        if (!a.visible || !b.visible) return;
        list_.Begin(LAYER_MODEL, a.depth + 0.2f);
        list_.Line(a.p, b.p, std::max(2.0f, 0.4f * PixelsPerUnit(x.position)), WithAlpha(color, 120));
        return;
    }
    // Any other model: a box of its node's size.
    AddBox(x, {-0.5f, 0, -0.5f}, {0.5f, 1.0f, 0.5f}, color);
}

void ParkRenderer::Visit(const Node* node, const Xform& parent) {
    if (!node->ActiveSelf() || node->IsDestroyed()) return;
    // Interface canvases are the interface renderer's: their texts have no place in the world.
    if (node->GetComponent<Canvas>()) return;
    // The same sums as the node's own Position, Rotation and LossyScale, done once per node.
    const Xform x{parent.position + parent.rotation * node->LocalPosition().Scaled(parent.scale),
                  parent.rotation * node->LocalRotation(), parent.scale.Scaled(node->LocalScale())};
    path_.push_back({node, x});
    for (const auto& component : node->Components()) {
        if (component->IsDestroyed() || !component->Enabled()) continue;
        const Component* c = component.get();
        if (const auto* mesh = dynamic_cast<const MeshRenderer*>(c)) AddMesh(node, x, *mesh);
        else if (const auto* effect = dynamic_cast<const ParticleEffect*>(c); effect && effect->IsPlaying())
            AddBurst(node, effect->PlayTime());
        else if (dynamic_cast<const Text*>(c)) AddWorldText(node);
    }
    for (const auto& child : node->Children()) Visit(child.get(), x);
    path_.pop_back();
}

void ParkRenderer::Draw(const ParkFrame& frame, const Viewport& viewport) {
    if (!frame.camera) return;
    const Camera& camera = *frame.camera;
    viewport_ = viewport;
    time_ = frame.time;
    cameraPosition_ = camera.GetNode()->Position();
    view_.position = cameraPosition_;
    view_.inverseRotation = camera.GetNode()->Rotation().Inverse();
    view_.orthographic = camera.Orthographic();
    view_.halfHeight = camera.Orthographic() ? camera.OrthographicSize() : std::tan(camera.FieldOfView() * PI / 360.0f);
    view_.halfWidth = view_.halfHeight * camera.Aspect();
    view_.pixelWidth = static_cast<float>(camera.PixelWidth());
    view_.pixelHeight = static_cast<float>(camera.PixelHeight());
    view_.nearClip = camera.NearClipPlane();
    brightness_ = 1;
    if (frame.sun && frame.sun->IsActiveAndEnabled()) {
        lightDirection_ = frame.sun->GetNode()->Forward();
        brightness_ = std::clamp(0.35f + 0.65f * frame.sun->Intensity() / FULL_LIGHT, 0.35f, 1.15f);
    }

    labels_.clear();
    for (const Node* root : frame.roots) {
        const Node* above = root->Parent();
        Visit(root, above ? Xform{above->Position(), above->Rotation(), above->LossyScale()} : Xform{{}, Quat{}, {1, 1, 1}});
    }
    for (const std::string& name : frame.cablePaths) {
        if (!PathRegistry::Get().Contains(name)) continue;
        const auto path = PathRegistry::Get().Find(name);
        points_.clear();
        for (const WayPoint& p : path->Points()) points_.push_back(p.position + Vec3{0, 2.2f, 0});
        AddCable(points_, {70, 74, 80, 255}, 2.0f);
    }

    // The sky behind the park, shaded from the ground's own colour, in flat opaque bands: the
    // software renderer fills those many times faster than one smooth gradient.
    constexpr int SKY_BANDS = 48;
    const Rgba top = Dim(MaterialLook::Shade(ground_, 0.55f)), bottom = Dim(MaterialLook::Shade(ground_, 0.8f));
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    for (int i = 0; i < SKY_BANDS; ++i) {
        const int y0 = viewport.height * i / SKY_BANDS, y1 = viewport.height * (i + 1) / SKY_BANDS;
        const float t = (static_cast<float>(i) + 0.5f) / SKY_BANDS;
        auto mix = [t](std::uint8_t a, std::uint8_t b) { return static_cast<Uint8>(std::lround(a + (b - a) * t)); };
        SDL_SetRenderDrawColor(renderer_, mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b), 255);
        const SDL_Rect band{0, y0, viewport.width, y1 - y0};
        SDL_RenderFillRect(renderer_, &band);
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    lastTriangles_ = list_.TriangleCount();
    list_.Flush(renderer_);
}

}  // namespace sp
