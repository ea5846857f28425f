/*
 * Turns a tree of scene nodes into layered, depth-sorted 2D shapes, sprites and labels, and
 * flushes them once per picture. Draw has Aim fix the view and the light, then Visit walks the
 * nodes, composes their transforms and passes each drawable component to an Add method, which
 * projects world points to pixels and lists shapes. During that walk path_ holds the nodes from
 * the root down to the current one, so positions need not be worked out again. ListAhead makes the
 * same walk without drawing and collects the sprites and texts that a draw would ask for, so both
 * walks have to skip the same things.
 */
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

// AddGlyph and ListNode both build their sprite here, so the one requested ahead matches the one
// drawn.
Sprite GlyphSprite(const LookPart& part) {
    Sprite sprite;
    sprite.kind = SpriteKind::Emoji;
    sprite.glyph = part.glyph;
    sprite.name = sprite.glyph;
    return sprite;
}
// The sun's intensity at which colours are shown as they are.
constexpr float FULL_LIGHT = 0.8f;
// Layers: ground and water first, then shadows, then models far to near, then labels.
constexpr int LAYER_GROUND = 0;
constexpr int LAYER_SHADOW = 1;
constexpr int LAYER_MODEL = 2;
constexpr int LAYER_LABEL = 3;
Rgba WithAlpha(Rgba c, std::uint8_t a) { return {c.r, c.g, c.b, a}; }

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
        // The search goes depth first: a child's whole subtree is tried before its next sibling.
        if (const Image* below = IconOf(child.get())) return below;
    }
    return nullptr;
}

// A few thousand nodes and their components lie all over memory: asking for all of a node's at
// once lets their reads overlap instead of each waiting for the one before.
void PrefetchBelow(const Node& node) {
    // A prefetch is just a hint to the processor, so a stale or null address here does not fault.
    for (const auto& component : node.Components()) __builtin_prefetch(component.get());
    for (const auto& child : node.Children()) {
        const char* at = reinterpret_cast<const char*>(child.get());
        // Steps of 64 bytes, the usual cache line size, cover a node that spans several lines: a
        // 200-byte node gets four prefetches.
        for (std::size_t line = 0; line < sizeof(Node); line += 64) __builtin_prefetch(at + line);
    }
}

}  // namespace

// Scales first, then rotates, then moves; another order would stretch along the wrong axes. With
// scale 2, no rotation and position (10, 0, 0), the local point (1, 0, 0) lands at (12, 0, 0).
Vec3 ParkRenderer::Xform::Apply(const Vec3& l) const {
    return position + rotation * Vec3{l.x * scale.x, l.y * scale.y, l.z * scale.z};
}

// Puts a node's local transform on top of this one. Scales multiply axis by axis, so a rotated
// child of an unevenly scaled parent is not sheared.
ParkRenderer::Xform ParkRenderer::Xform::Child(const Node& node) const {
    return {position + rotation * node.LocalPosition().Scaled(scale), rotation * node.LocalRotation(),
            scale.Scaled(node.LocalScale())};
}

// The starting transform for a walk. A root handed in may itself sit below other nodes, so its
// parent's world transform is taken; without a parent it is the identity, with scale 1 rather than
// 0.
ParkRenderer::Xform ParkRenderer::Xform::Above(const Node& root) {
    const Node* above = root.Parent();
    return above ? Xform{above->Position(), above->Rotation(), above->LossyScale()} : Xform{{}, Quat{}, {1, 1, 1}};
}

// ground_ starts from look_, the member, because the parameter has been moved from by then. This
// needs look_ declared before ground_ in the class, as members are initialised in declaration
// order.
ParkRenderer::ParkRenderer(SDL_Renderer* renderer, SpriteCache& sprites, TextCache& texts, std::shared_ptr<const LookBook> look)
    : renderer_(renderer), sprites_(sprites), texts_(texts), look_(std::move(look)), list_(renderer), ground_(look_->Sky().ground) {}

// Maps a world point to viewport pixels and its depth in front of the camera. It reads view_ and
// viewport_, so Aim has to run first.
ParkRenderer::Projected ParkRenderer::Project(const Vec3& world) const {
    // The camera's own projection, with its transform taken once per picture.
    const Vec3 v = view_.inverseRotation * (world - view_.position);
    // Perspective divides by depth; an orthographic view does not. A depth near zero gives scale
    // 0, which puts the point at the centre instead of dividing by zero.
    const float scale = view_.orthographic ? 1.0f : (std::fabs(v.z) > 1e-6f ? 1.0f / v.z : 0.0f);
    const float ndcX = v.x * scale / view_.halfWidth;
    const float ndcY = v.y * scale / view_.halfHeight;
    // The range -1 to 1 becomes 0 to the pixel size, and y is then flipped because screen rows
    // count downwards. With both heights at 1920, ndcY 0.5 gives 1440 and so row 480.
    const float x = (ndcX + 1) * 0.5f * view_.pixelWidth, y = (ndcY + 1) * 0.5f * view_.pixelHeight;
    // The visible flag says that the point lies beyond the near plane, not that it falls inside
    // the viewport; OnScreen tests that.
    return {{x, static_cast<float>(viewport_.height) - y}, v.z, v.z > view_.nearClip};
}

bool ParkRenderer::OnScreen(const DrawList::Point& p, float margin) const {
    return p.x > -margin && p.y > -margin && p.x < static_cast<float>(viewport_.width) + margin &&
           p.y < static_cast<float>(viewport_.height) + margin;
}

Vec3 ParkRenderer::WorldPosition(const Node* node) const {
    // Looks from the deepest entry up, since callers ask for the current node or its animated
    // root. A node outside the current path falls back to its own world position.
    for (auto it = path_.rbegin(); it != path_.rend(); ++it)
        if (it->node == node) return it->world.position;
    return node->Position();
}

// The nearest node at or above this one with an animator stands for the whole figure, and its
// position serves as the feet. Without an animator the node stands for itself, and scaling about
// the feet then moves nothing.
const Node* ParkRenderer::AnimatedRoot(const Node* node) const {
    for (const Node* n = node; n; n = n->Parent())
        if (n->GetComponent<Animator>()) return n;
    return node;
}

float ParkRenderer::PhaseOf(const Node* figure) {
    // The size is read before the insertion, so figures are numbered 0, 1, 2 in the order they are
    // first drawn, and a known figure keeps its number. Its phase therefore does not jump between
    // pictures. Figure 100 gets 3 * 0.13 = 0.39 s.
    const auto it = figureOrder_.try_emplace(figure, static_cast<int>(figureOrder_.size())).first;
    // Steps of 0.13 s over 97 figures spread the phases across every walk cycle.
    return static_cast<float>(it->second % 97) * 0.13f;
}

// Measures how long one upright world unit is on screen at this point. Perspective shrinks it with
// distance, and a camera looking steeply down shortens it too.
float ParkRenderer::PixelsPerUnit(const Vec3& world) const {
    const Projected a = Project(world), b = Project(world + Vec3{0, 1, 0});
    return std::hypot(a.p.x - b.p.x, a.p.y - b.p.y);
}

Rgba ParkRenderer::Dim(Rgba c) const { return MaterialLook::Shade(c, brightness_); }

Rgba ParkRenderer::Lit(Rgba color, const Vec3& normal) const {
    // lightDirection_ points the way the light travels, hence the minus: a face turned towards the
    // sun has a dot product of -1 and diffuse 1. Faces turned away stop at 0.62 of the brightness,
    // so they stay readable.
    const float diffuse = std::max(0.0f, -Vec3::Dot(normal, lightDirection_));
    return MaterialLook::Shade(color, brightness_ * (0.62f + 0.38f * diffuse));
}

// Lists one flat polygon, or nothing when it faces away, reaches behind the near plane or misses
// the viewport. The normal comes from the first three corners, so their winding decides which side
// is the front and all corners should lie in one plane.
void ParkRenderer::AddFace(const Vec3* c, int count, Rgba color, bool twoSided, int layer, bool lit) {
    if (count < 3) return;
    Vec3 normal = Vec3::Cross(c[1] - c[0], c[2] - c[0]).Normalized();
    Vec3 centre{};
    for (int i = 0; i < count; ++i) centre += c[i];
    centre = centre / static_cast<float>(count);
    // The vector from the camera to the centre runs along the normal when the back is seen, which
    // makes the dot product positive.
    const bool facesAway = Vec3::Dot(normal, centre - cameraPosition_) > 0;
    if (facesAway && !twoSided) return;
    // A two-sided face seen from behind is lit as the side that is seen, so its normal is turned
    // round.
    if (facesAway) normal = -normal;
    // Room for eight corners; the loop and the polygon call below both stop there.
    DrawList::Point pts[8];
    float depth = 0;
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (int i = 0; i < count && i < 8; ++i) {
        const Projected p = Project(c[i]);
        // There is no clipping at the near plane: one corner behind it drops the whole face, as
        // its projected position would be meaningless.
        if (!p.visible) return;
        pts[i] = p.p;
        // The farthest corner's depth is averaged with the centre's for sorting: a centre at 10
        // and a corner at 14 sort at 12. Long faces thus move back a little behind small ones.
        depth = std::max(depth, p.depth);
        x0 = std::min(x0, p.p.x), y0 = std::min(y0, p.p.y), x1 = std::max(x1, p.p.x), y1 = std::max(y1, p.p.y);
    }
    // Tests the bounding box rather than the corners, so a face larger than the viewport is kept
    // even when its corners all lie outside.
    if (x1 < 0 || y1 < 0 || x0 > static_cast<float>(viewport_.width) || y0 > static_cast<float>(viewport_.height)) return;
    // Sorting by the centre keeps neighbouring faces of one model in a sensible order.
    list_.Begin(layer, Project(centre).depth * 0.5f + depth * 0.5f);
    list_.Polygon(pts, std::min(count, 8), lit ? Lit(color, normal) : color);
}

// Corners 0 to 3 lie at a.z and 4 to 7 at b.z, in the same order round. With a below b on every
// axis and positive scales, the normals point outwards; swapping one axis would turn them inwards,
// and AddFace would drop the sides facing the camera.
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

// Lays the shadow just above height 0 whatever the height of g, so a raised object still casts it
// on the ground plane.
void ParkRenderer::AddShadow(const Vec3& g, float radius) {
    const Projected c = Project({g.x, 0.02f, g.z});
    if (!c.visible) return;
    const Projected r = Project({g.x + radius, 0.02f, g.z});
    const Projected f = Project({g.x, 0.02f, g.z + radius});
    // The radius is projected along both x and z and the longer result wins, so the shadow keeps
    // its width when one of the axes points away from the camera.
    const float rx = std::max(std::hypot(r.p.x - c.p.x, r.p.y - c.p.y), std::hypot(f.p.x - c.p.x, f.p.y - c.p.y));
    list_.Begin(LAYER_SHADOW, c.depth);
    // Two discs give the shadow a soft edge.
    list_.Circle(c.p, rx * 1.25f, rx * 0.55f, {0, 0, 0, 28}, 16);
    list_.Circle(c.p, rx * 0.9f, rx * 0.4f, {0, 0, 0, 40}, 16);
}

void ParkRenderer::AddGround(const Xform& x, Rgba color) {
    const Vec3 c[4] = {x.Apply({-0.5f, 0, -0.5f}), x.Apply({-0.5f, 0, 0.5f}), x.Apply({0.5f, 0, 0.5f}), x.Apply({0.5f, 0, -0.5f})};
    // Remembered for Draw, which shades the sky from it. It is set even when the face itself turns
    // out to be off screen.
    ground_ = color;
    AddFace(c, 4, color, true, LAYER_GROUND);
}

void ParkRenderer::AddWater(const Xform& x, const LookPart& part, Rgba color) {
    const Vec3 c[4] = {x.Apply({-0.5f, 0, -0.5f}), x.Apply({-0.5f, 0, 0.5f}), x.Apply({0.5f, 0, 0.5f}), x.Apply({0.5f, 0, -0.5f})};
    // A rim around the water (left out while the water fades), the water, and a few moving glints.
    const Xform rim{x.position + Vec3{0, -0.01f, 0}, x.rotation, {x.scale.x + part.rimMargin, x.scale.y, x.scale.z + part.rimMargin}};
    const Vec3 r[4] = {rim.Apply({-0.5f, 0, -0.5f}), rim.Apply({-0.5f, 0, 0.5f}), rim.Apply({0.5f, 0, 0.5f}), rim.Apply({0.5f, 0, -0.5f})};
    if (color.a == 255 && part.rimMargin > 0) AddFace(r, 4, part.rimColor, true, LAYER_GROUND);
    AddFace(c, 4, color, true, LAYER_GROUND, part.color.lit);
    const Rgba glint = WithAlpha(MaterialLook::Shade(color, 1.5f), static_cast<std::uint8_t>(color.a / 2));
    for (int i = 0; i < 5; ++i) {
        // Each glint runs from 0 to 1 in 1 / 0.15, about 6.7 s, and starts over. The 0.21 offset
        // staggers the five, which stand at 0, 0.21, 0.42, 0.63 and 0.84 at time 0.
        const float t = static_cast<float>(std::fmod(time_ * 0.15 + i * 0.21, 1.0));
        // In local units z runs from -0.45 to 0.45, and x starts at -0.35, -0.2 or -0.05 and
        // extends 0.3, so a glint stays inside the unit square of the water.
        const float zl = -0.45f + 0.9f * t, xl = -0.35f + 0.15f * static_cast<float>(i % 3);
        const Projected a = Project(x.Apply({xl, 0.01f, zl})), b = Project(x.Apply({xl + 0.3f, 0.01f, zl}));
        if (!a.visible || !b.visible) continue;
        // Depth -1 is nearer than anything in front of the camera, so the glints come after the
        // water within the same layer.
        list_.Begin(LAYER_GROUND, -1.0f);
        list_.Line(a.p, b.p, 2.0f, glint);
    }
}

// Draws a model given as projected points joined by lines and topped by discs. It takes the
// unresolved material colour, because each line and disc resolves its own colour from it.
void ParkRenderer::AddStrokes(const Xform& x, const LookPart& part, Rgba color) {
    strokePoints_.clear();
    for (const StrokePoint& point : part.points) {
        // A point between two others names them by index, so both must come earlier in the list.
        // It takes their midpoint on screen, (100, 200) and (140, 100) giving (120, 150), and the
        // depth of the first.
        if (point.kind == StrokePoint::Kind::Between) {
            const Projected& a = strokePoints_[point.first];
            const Projected& b = strokePoints_[point.second];
            strokePoints_.push_back({{(a.p.x + b.p.x) / 2, (a.p.y + b.p.y) / 2}, a.depth, a.visible && b.visible});
        } else {
            // A ground point ignores its local offset and lies straight below the model at height
            // 0.
            strokePoints_.push_back(Project(point.kind == StrokePoint::Kind::Ground ? Vec3{x.position.x, 0, x.position.z} : x.Apply(point.local)));
        }
        // One point behind the near plane gives up the whole model. Skipping just that point would
        // shift the indices that lines and discs use.
        if (!strokePoints_.back().visible) return;
    }
    const float u = PixelsPerUnit(x.position);
    auto shown = [&](const LookColor& entry) {
        const Rgba c = entry.Resolve(color);
        return entry.lit ? Dim(c) : c;
    };
    // The whole model is sorted at the depth of one chosen point, so its strokes keep their listed
    // order and do not interleave with other models.
    list_.Begin(LAYER_MODEL, strokePoints_[part.depthPoint].depth + part.depthOffset);
    for (const StrokeLine& line : part.lines)
        list_.Line(strokePoints_[line.from].p, strokePoints_[line.to].p, std::max(line.minWidth, line.width * u), shown(line.color));
    for (const StrokeDisc& disc : part.discs)
        list_.Circle(strokePoints_[disc.at].p, disc.radius * u, disc.radius * u, shown(disc.color), disc.segments);
}

void ParkRenderer::AddCable(const std::vector<Vec3>& points, Rgba color, float width) {
    // Comparing i + 1 with the size lets lists of none or one point fall through; size() - 1 would
    // wrap round for an empty one.
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const Projected a = Project(points[i]), b = Project(points[i + 1]);
        if (!a.visible || !b.visible) continue;
        // The farther end plus 0.5 sorts a segment behind models at about the same distance, so
        // the cable does not cut across them.
        list_.Begin(LAYER_MODEL, std::max(a.depth, b.depth) + 0.5f);
        list_.Line(a.p, b.p, width, Dim(color));
    }
}

// Draws a registered path either as a single line or as a floor ribbon with optional walls and
// posts. An unknown path name draws nothing.
void ParkRenderer::AddTrough(std::string_view pathName, const LookPart& part, Rgba color) {
    if (!PathRegistry::Get().Contains(pathName)) return;
    const auto path = PathRegistry::Get().Find(pathName);
    // The last way points may lie past the ribbon's end (a slide's run-out into the pool).
    const int end = path->Count() - part.skipLast;
    // One segment needs two points; this also keeps pts.front() below from reading an empty list.
    if (end < 2) return;
    std::vector<Vec3>& pts = points_;
    pts.clear();
    for (int i = 0; i < end; ++i) pts.push_back(path->At(i).position);
    if (part.shape == LookShape::PathLine) {
        // The line width is measured once, at the first point, so it stays the same over the whole
        // path.
        AddCable(pts, color, std::max(part.minWidth, PixelsPerUnit(pts.front()) * part.width));
        return;
    }
    const float half = part.halfWidth;
    const float floorDrop = part.drop;
    const bool walls = part.wallHeight > 0;
    // A flat ribbon belongs to the ground layer, so shadows and models are drawn over it.
    const int layer = part.flat ? LAYER_GROUND : LAYER_MODEL;
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        const Vec3 a = pts[i] - Vec3{0, floorDrop, 0}, b = pts[i + 1] - Vec3{0, floorDrop, 0};
        const Vec3 along = (b - a).Normalized();
        // A horizontal vector square to the segment, half as long as the ribbon is wide. For a run
        // along z, up cross along gives (1, 0, 0), so the edges lie halfWidth to either side. It
        // needs a segment that is not vertical, since the cross product is zero there.
        const Vec3 side = Vec3::Cross(Vec3::Up(), along).Normalized() * half;
        const Vec3 floor[4] = {a - side, b - side, b + side, a + side};
        AddFace(floor, 4, color, true, layer, part.color.lit);
        if (!walls) continue;
        const Vec3 up{0, part.wallHeight, 0};
        const Vec3 left[4] = {a - side, a - side + up, b - side + up, b - side};
        const Vec3 right[4] = {a + side, b + side, b + side + up, a + side + up};
        AddFace(left, 4, MaterialLook::Shade(color, part.wallShade), true, layer);
        AddFace(right, 4, MaterialLook::Shade(color, part.wallShade), true, layer);
        // Posts hold the ribbon up every few steps where it runs high.
        if (part.postEvery > 0 && i % static_cast<std::size_t>(part.postEvery) == 0 && a.y > part.postAbove) {
            // The post goes from the middle of the floor to height 0 right below. With postEvery
            // 4, segments 0, 4 and 8 qualify; the test for a positive postEvery comes first
            // because the remainder would otherwise divide by zero.
            const Projected top = Project(a), foot = Project({a.x, 0, a.z});
            if (top.visible && foot.visible) {
                // Sorted a little behind its foot, so a figure standing at the post is drawn over
                // it.
                list_.Begin(LAYER_MODEL, foot.depth + 0.3f);
                list_.Line(top.p, foot.p, std::max(part.postMinWidth, PixelsPerUnit(a) * part.postWidth), Dim(part.postColor));
            }
        }
    }
}

// Draws a person as discs and limbs in screen space, posed by the animator's current trigger.
// World positions give just the hip, the size and the facing; everything else is an offset from
// the hip.
void ParkRenderer::AddFigure(const Node* body, const LookPart& part, Rgba color) {
    const Node* root = AnimatedRoot(body);
    const Animator* anim = PoseOf(body);
    static const std::string NO_POSE;
    const PoseLook pose = look_->Pose(anim ? anim->CurrentTrigger() : NO_POSE);
    // Figures are drawn larger than life about their feet, so they read well from the park camera.
    const Vec3 feet = WorldPosition(root);
    // With the feet at height 0, the body node at 1 and a scale of 1.5, the hip is drawn at 1.5
    // and the feet stay where they are.
    const Vec3 pelvis = feet + (WorldPosition(body) - feet) * part.scale;
    const Projected hip = Project(pelvis);
    if (!hip.visible) return;
    const float u = PixelsPerUnit(pelvis) * part.scale;
    // The figure reaches about 1.4 u from the hip at most, so a margin of 2 u keeps one whose hip
    // has left the viewport while its head or legs still show.
    if (!OnScreen(hip.p, 2 * u)) return;
    // Which way the figure faces on screen, for leaning and legs.
    const Projected ahead = Project(pelvis + root->Forward());
    // Only left or right is told apart, by projecting a point one step ahead. A figure heading
    // straight at or away from the camera counts as facing right.
    const float dir = ahead.p.x >= hip.p.x ? 1.0f : -1.0f;
    const float t = static_cast<float>(time_) + PhaseOf(root);

    const bool walking = pose.pose == PoseKind::Walk;
    const bool sitting = pose.pose == PoseKind::Sit;
    const bool falling = pose.pose == PoseKind::Fall;
    const bool swimming = pose.pose == PoseKind::Swim;
    const float stride = walking ? std::sin(t * pose.pace) : 0.0f;

    const DrawList::Point h = hip.p;
    // Offsets are in body units from the hip, with up positive, hence the minus for screen rows.
    // With the hip at row 300 and u = 40, at(0, 1.15) is row 254.
    auto at = [&](float dx, float dy) { return DrawList::Point{h.x + dx * u, h.y - dy * u}; };
    const Rgba skin = Dim(part.skin);
    const Rgba suit = Dim(color);
    const Rgba limb = Dim(MaterialLook::Shade(part.skin, part.limbShade));
    const float limbWidth = std::max(1.5f, 0.2f * u);

    // All parts share the hip's depth, so they cover each other in the order they are listed:
    // limbs first, then torso, head and eye.
    list_.Begin(LAYER_MODEL, hip.depth);
    if (swimming) {
        // Only head and shoulders above the water, with rings of ripples.
        const float bob = 0.05f * std::sin(t * 4.0f);
        // A ripple lives 1.2 s: its radius grows from 0.5 u to 1.22 u while its alpha falls from
        // 110 to 0, so its restart goes unnoticed.
        const float ripple = static_cast<float>(std::fmod(t, 1.2));
        list_.Circle(at(0, -0.85f), (0.5f + ripple * 0.6f) * u, (0.2f + ripple * 0.25f) * u,
                     {255, 255, 255, static_cast<std::uint8_t>(110 * (1.0f - ripple / 1.2f))}, 16);
        list_.Line(at(-0.35f, -0.6f + bob), at(-0.7f * dir, -0.35f + 0.3f * std::sin(t * 5)), limbWidth, limb);
        list_.Circle(at(0, -0.55f + bob), 0.32f * u, 0.22f * u, suit, 12);
        list_.Circle(at(0, -0.25f + bob), 0.26f * u, 0.26f * u, skin, 12);
        // Legs and torso are under water, so the rest of the body is skipped.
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
        // The stride enters with the opposite sign here, which puts the legs at opposite ends of
        // the swing. When standing it is 0 and both hang straight.
        list_.Line(at(0.12f, 0), at(0.12f - 0.3f * stride, -0.9f), limbWidth, limb);
        list_.Line(at(-0.3f, 0.75f), at(-0.36f - 0.25f * stride, 0.15f), limbWidth * 0.85f, limb);
        list_.Line(at(0.3f, 0.75f), at(0.36f + 0.25f * stride, 0.15f), limbWidth * 0.85f, limb);
    }
    // The absolute value lifts the body twice per walk cycle, once for each step. Other poses get
    // a slow sway of about 3.1 s.
    const float bob = walking ? 0.04f * std::fabs(stride) : 0.02f * std::sin(t * 2.0f);
    // Body: a rounded torso; head above it.
    list_.Circle(at(0, 0.45f + bob), 0.33f * u, 0.5f * u, suit, 14);
    list_.Circle(at(0, 1.15f + bob), 0.28f * u, 0.28f * u, skin, 14);
    // The eye sits off centre towards the facing side and comes after the head, which would
    // otherwise cover it.
    list_.Circle(at(0.1f * dir, 1.2f + bob), 0.05f * u, 0.05f * u, Dim(part.eye), 6);
}

void ParkRenderer::AddCap(const Node* node, const LookPart& part, Rgba color) {
    const Vec3 feet = WorldPosition(AnimatedRoot(node));
    // The same scaling about the feet as in AddFigure; without it the cap would sink into the
    // enlarged body.
    const Vec3 at = feet + (WorldPosition(node) - feet) * part.scale;
    const Projected c = Project(at);
    if (!c.visible) return;
    const float u = PixelsPerUnit(at) * part.scale;
    if (!OnScreen(c.p, u)) return;
    // Slightly nearer than its own node, so the cap comes out over the head it sits on.
    list_.Begin(LAYER_MODEL, c.depth - 0.2f);
    // A cap: a crown and its brim, sitting on the head below the node.
    list_.Circle({c.p.x, c.p.y + 0.05f * u}, 0.3f * u, 0.1f * u, Dim(MaterialLook::Shade(color, part.brimShade)), 10);
    list_.Circle({c.p.x, c.p.y - 0.02f * u}, 0.22f * u, 0.16f * u, Dim(color), 10);
}

// Draws a flat striped ring as quads between an outer and an inner circle, both in the node's
// local xz plane so that they tilt and scale with it.
void ParkRenderer::AddRing(const Xform& x, const LookPart& part, Rgba color) {
    const int segments = part.segments;
    const Projected centre = Project(x.position);
    if (!centre.visible) return;
    // One point more than there are segments: the last repeats the first at a full turn, so the
    // closing quad needs no wrapped index.
    outer_.resize(static_cast<std::size_t>(segments) + 1);
    inner_.resize(static_cast<std::size_t>(segments) + 1);
    for (int i = 0; i <= segments; ++i) {
        const float a = 2 * PI * static_cast<float>(i) / static_cast<float>(segments);
        outer_[i] = Project(x.Apply({std::cos(a) * part.outer, 0, std::sin(a) * part.outer})).p;
        inner_[i] = Project(x.Apply({std::cos(a) * part.inner, 0, std::sin(a) * part.inner})).p;
    }
    // Pushed back by 0.3 so that a rider at the ring's centre is drawn over it.
    list_.Begin(LAYER_MODEL, centre.depth + 0.3f);
    // Stripes: two segments in the colour, two lighter.
    const Rgba c = Dim(color), light = Dim(MaterialLook::Shade(color, part.stripeShade));
    // Segments 0 and 1 take the colour, 2 and 3 the lighter one, and so on. A multiple of four
    // segments keeps the stripes even where the ring closes.
    for (int i = 0; i < segments; ++i) list_.Quad(outer_[i], outer_[i + 1], inner_[i + 1], inner_[i], i % 4 < 2 ? c : light);
}

// The glyph's side in pixels, used by both AddGlyph and ListNode so that they ask for the same
// size. minScale stops a shrinking node: at 40 pixels per unit, height 2 and minScale 0.5, a scale
// of 0.2 still gives 40.
float ParkRenderer::GlyphSize(const Xform& x, const LookPart& part) const {
    return PixelsPerUnit(x.position) * part.height * std::max(part.minScale, x.scale.y);
}

void ParkRenderer::AddGlyph(const Xform& x, const LookPart& part) {
    const Sprite sprite = GlyphSprite(part);
    const Projected foot = Project(x.position);
    if (!foot.visible) return;
    const float size = GlyphSize(x, part);
    SDL_Texture* texture = sprites_.Get(sprite, static_cast<int>(size), static_cast<int>(size));
    // Leaving before the shadow is listed means that no shadow appears without its glyph.
    if (!texture) return;
    // AddShadow begins an entry of its own in the shadow layer, so it has to come before the Begin
    // that the image belongs to.
    if (part.radius > 0) AddShadow(x.position, part.radius);
    list_.Begin(LAYER_MODEL, foot.depth, texture);
    // The image stands on the projected point: centred sideways, with its lower edge at the foot.
    list_.Image({foot.p.x - size / 2, foot.p.y - size}, {foot.p.x + size / 2, foot.p.y}, Dim({255, 255, 255, 255}));
}

// Draws a playing effect from its play time alone, keeping no particles between pictures. An
// effect name that the look book does not know draws nothing.
void ParkRenderer::AddBurst(const Node* node, float playTime) {
    const EffectLook* effect = look_->Effect(node->Name());
    if (!effect) return;
    const Vec3 at = WorldPosition(node);
    const Projected c = Project(at);
    if (!c.visible) return;
    // Looping effects repeat their puff; one-shot effects fade out over their life.
    const float life = effect->loop > 0 ? static_cast<float>(std::fmod(playTime, effect->loop)) / effect->loop : playTime / effect->life;
    if (life >= 1.0f) return;
    const float u = PixelsPerUnit(at);
    if (!OnScreen(c.p, 4 * u)) return;
    list_.Begin(LAYER_MODEL, c.depth - 0.5f);
    // A glow is one steady disc; it uses neither the growing reach nor the fading alpha below.
    if (effect->kind == EffectLook::Kind::Glow) {
        list_.Circle(c.p, effect->radiusX * u, effect->radiusY * u, effect->color, 16);
        return;
    }
    const int count = effect->count;
    // Puffs start at 0.3 of the reach and end at 1.3 of it, while the alpha falls from 230 to 0.
    const float reach = effect->reach * u * (0.3f + life);
    const auto alpha = static_cast<std::uint8_t>(230 * (1.0f - life));
    for (int i = 0; i < count; ++i) {
        // Once playing, the circle of puffs is turned by half a step: with 8 puffs that is 22.5
        // degrees.
        const float a = 2 * PI * (static_cast<float>(i) + 0.5f * (playTime > 0 ? 1.0f : 0.0f)) / static_cast<float>(count);
        const Rgba color = effect->hueStep > 0 ? MaterialLook::FromHsv(static_cast<float>(i) * effect->hueStep, effect->saturation, effect->value)
                                               : effect->color;
        // Screen rows count downwards, so minus the absolute sine sends every puff up or sideways.
        const float lift = effect->upward ? -std::fabs(std::sin(a)) : std::sin(a);
        list_.Circle({c.p.x + std::cos(a) * reach, c.p.y + lift * reach}, std::max(1.5f, 0.18f * u), std::max(1.5f, 0.18f * u),
                     WithAlpha(color, alpha), 6);
    }
}

// Decides whether a world text shows and in which styles. AddWorldText and ListNode share it, so
// the texts prepared ahead are the ones the draw asks for. The out values count only when it
// returns true.
bool ParkRenderer::WorldTextStyles(const Text& text, const Vec3& world, Projected& at, TextStyle& style, TextStyle& outline) const {
    if (!text.Enabled() || text.GetText().empty()) return false;
    at = Project(world);
    // The text's size is not known yet, so a fixed margin of 200 pixels stands in for it.
    if (!at.visible || !OnScreen(at.p, 200)) return false;
    const Color& color = text.GetColor();
    // Font sizes are meant for a viewport 1080 wide: size 40 gives 34 pixels there and 17 at a
    // width of 540. Below 8 the text would be unreadable.
    style.pixelSize = std::max(8, static_cast<int>(static_cast<float>(text.GetFontSize()) * viewport_.width / 1080.0f * 0.85f));
    // The style is opaque whatever the text's own alpha; AddWorldText applies that alpha while
    // drawing, so a fading label keeps asking for the same image.
    style.color = {static_cast<std::uint8_t>(color.r * 255), static_cast<std::uint8_t>(color.g * 255),
                   static_cast<std::uint8_t>(color.b * 255), 255};
    outline = style;
    outline.color = {30, 40, 60, 255};
    return true;
}

void ParkRenderer::AddWorldText(const Node* node) {
    const auto* text = node->GetComponent<Text>();
    Projected c;
    TextStyle style, outline;
    if (!text || !WorldTextStyles(*text, WorldPosition(node), c, style, outline)) return;
    const Color& color = text->GetColor();
    const TextImage back = texts_.Get(text->GetText(), outline);
    const TextImage front = texts_.Get(text->GetText(), style);
    if (!front.texture) return;
    const auto alpha = static_cast<std::uint8_t>(std::clamp(color.a, 0.0f, 1.0f) * 255);
    DrawList::Point tl{c.p.x - front.width / 2.0f, c.p.y - front.height / 2.0f};
    // Labels that would land on one drawn before (two coins paid at once) move up above it.
    const float w = static_cast<float>(front.width), h = static_cast<float>(front.height);
    // Each move goes strictly upwards, so the loop ends, and it starts over because the new place
    // may hit another label. With a label at y 100 and h = 20, one wanting y 110 moves to 80;
    // edges that just touch do not count as overlapping.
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
    // Four copies shifted by 1.5 pixels left, right, up and down make the outline, all using the
    // moved position.
    for (const auto& [dx, dy] : {std::pair{-1.5f, 0.0f}, {1.5f, 0.0f}, {0.0f, -1.5f}, {0.0f, 1.5f}}) {
        list_.Begin(LAYER_LABEL, c.depth, back.texture);
        list_.Image({tl.x + dx, tl.y + dy}, {tl.x + dx + back.width, tl.y + dy + back.height}, {255, 255, 255, alpha});
    }
    // Slightly nearer than the outline copies, so the text itself ends up on top of them.
    list_.Begin(LAYER_LABEL, c.depth - 0.01f, front.texture);
    list_.Image(tl, {tl.x + front.width, tl.y + front.height}, {255, 255, 255, alpha});
    // A shown image inside the text is its icon (the cap of the character who paid): drawn just
    // in front of the text at the text's height, never over it.
    if (const Image* icon = IconOf(node); icon) {
        const float side = static_cast<float>(front.height) * 0.8f;
        SDL_Texture* texture = sprites_.Get(*icon->GetSprite(), static_cast<int>(side), static_cast<int>(side));
        if (!texture) return;
        const Rgba tint = SpriteCache::DrawTint(*icon->GetSprite());
        // The icon's right edge stays 3 pixels left of the text and it is centred on the text's
        // height: at h = 40 the side is 32 and the offset 4.
        const DrawList::Point at{tl.x - side - 3.0f, tl.y + (h - side) / 2};
        list_.Begin(LAYER_LABEL, c.depth - 0.01f, texture);
        list_.Image(at, {at.x + side, at.y + side},
                    {tint.r, tint.g, tint.b, static_cast<std::uint8_t>(tint.a * alpha / 255)});
    }
}

// Looks up the parts for a mesh name, material and node name, and draws each. A mesh without a
// model in the look book is skipped.
void ParkRenderer::AddMesh(const Node* node, const Xform& x, const MeshRenderer& renderer) {
    const std::string& mesh = renderer.Mesh();
    const std::string& material = renderer.Material();
    std::size_t matched = 0;
    const ModelLook* model = look_->Model(mesh, &matched);
    if (!model) return;
    Rgba color = look_->Materials().ColorOf(material);
    // A model fading out (its animator plays the fade clip) grows transparent.
    if (!model->fadeTrigger.empty()) {
        // Only an animator on this very node counts. Half of fadeSeconds into the clip, alpha is
        // 127; past its end the clamp holds it at 0.
        if (const auto* anim = node->GetComponent<Animator>(); anim && anim->CurrentTrigger() == model->fadeTrigger)
            color.a = static_cast<std::uint8_t>(255 * std::clamp(1.0f - anim->StateTime() / model->fadeSeconds, 0.0f, 1.0f));
    }
    // What the key's pattern left of the model name (a path's name).
    const std::string_view rest = std::string_view(mesh).substr(matched);
    for (const LookPart& part : model->PartsFor(material, node->Name())) AddPart(node, x, part, color, rest);
}

void ParkRenderer::AddPart(const Node* node, const Xform& x, const LookPart& part, Rgba material, std::string_view rest) {
    const Rgba color = part.color.Resolve(material);
    switch (part.shape) {
        case LookShape::Box: return AddBox(x, part.min, part.max, color);
        case LookShape::Shadow: return AddShadow(x.position, part.radius);
        // Strokes get the raw material colour instead of the resolved one, since their lines and
        // discs carry colour entries of their own.
        case LookShape::Strokes: return AddStrokes(x, part, material);
        case LookShape::Ring: return AddRing(x, part, color);
        case LookShape::Glyph: return AddGlyph(x, part);
        case LookShape::Ground: return AddGround(x, color);
        case LookShape::Water: return AddWater(x, part, color);
        case LookShape::Ribbon:
        case LookShape::PathLine: return AddTrough(rest, part, color);
        case LookShape::Figure: return AddFigure(node, part, color);
        case LookShape::Cap: return AddCap(node, part, color);
    }
}

// Works out where a world image goes and how large it is, for both AddWorldImage and ListNode. It
// returns false for an empty fill, a box under one pixel or one off screen, and c, w and h count
// only on true.
bool ParkRenderer::WorldImageBox(const Xform& x, const Image& image, Projected& c, float& w, float& h) const {
    if (!image.GetSprite()) return false;
    const float fill = image.Type() == ImageType::Filled ? image.FillAmount() : 1.0f;
    if (fill <= 0) return false;
    c = Project(x.position);
    if (!c.visible) return false;
    const float u = PixelsPerUnit(x.position);
    w = u * x.scale.x, h = u * x.scale.y;
    return w >= 1 && h >= 1 && OnScreen(c.p, w);
}

void ParkRenderer::AddWorldImage(const Xform& x, const Image& image) {
    Projected c;
    float w = 0, h = 0;
    if (!WorldImageBox(x, image, c, w, h)) return;
    const auto& sprite = image.GetSprite();
    const float fill = image.Type() == ImageType::Filled ? image.FillAmount() : 1.0f;
    // The texture is asked for at the full box size, not the filled width, so a bar that fills up
    // does not need a new size at every step.
    SDL_Texture* texture = sprites_.Get(*sprite, static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h)));
    if (!texture) return;
    const Rgba tint = SpriteCache::DrawTint(*sprite);
    const Color& color = image.GetColor();
    auto times = [](std::uint8_t a, float b) { return static_cast<std::uint8_t>(std::lround(a * std::clamp(b, 0.0f, 1.0f))); };
    // Children draw over their parent (a bar's fill over its back): the same depth keeps that order.
    list_.Begin(LAYER_LABEL, c.depth, texture);
    const DrawList::Point tl{c.p.x - w / 2, c.p.y - h / 2};
    // The right edge and the last argument both take the fill share, so the picture is cut off
    // rather than squeezed: a box 100 wide at 0.4 covers 40 pixels.
    list_.Image(tl, {tl.x + w * fill, tl.y + h},
                {times(tint.r, color.r), times(tint.g, color.g), times(tint.b, color.b), times(tint.a, color.a)}, fill);
}

// Runs the chain of casts once per concrete type and remembers the answer, as asking for every
// component in every picture would be slow. The list is filled inside a const method, so two
// threads must not call this on one renderer at once.
ParkRenderer::Drawn ParkRenderer::KindOf(const Component& component) const {
    const std::type_info* type = &typeid(component);
    for (const auto& [known, kind] : kinds_)
        if (known == type) return kind;
    const Drawn kind = dynamic_cast<const MeshRenderer*>(&component)     ? Drawn::Mesh
                       : dynamic_cast<const ParticleEffect*>(&component) ? Drawn::Effect
                       : dynamic_cast<const Text*>(&component)           ? Drawn::Text
                       : dynamic_cast<const Image*>(&component)          ? Drawn::Image
                                                                         : Drawn::Nothing;
    kinds_.emplace_back(type, kind);
    return kind;
}

// Draws a node and then everything below it, passing its composed transform down. Inactive or
// destroyed nodes and interface canvases end the walk for their whole subtree.
void ParkRenderer::Visit(const Node* node, const Xform& parent, bool images) {
    if (!node->ActiveSelf() || node->IsDestroyed()) return;
    PrefetchBelow(*node);
    // Interface canvases are the interface renderer's: their texts have no place in the world.
    if (node->GetComponent<Canvas>()) return;
    const Xform x = parent.Child(*node);
    // Pushed before the components are drawn, because the Add methods look up this node and those
    // above it through WorldPosition. Every return comes before the push, so push and pop stay
    // paired.
    path_.push_back({node, x});
    for (const auto& component : node->Components()) {
        if (component->IsDestroyed() || !component->Enabled()) continue;
        const Component* c = component.get();
        switch (KindOf(*c)) {
            case Drawn::Mesh: AddMesh(node, x, *static_cast<const MeshRenderer*>(c)); break;
            case Drawn::Effect:
                if (const auto* effect = static_cast<const ParticleEffect*>(c); effect->IsPlaying()) AddBurst(node, effect->PlayTime());
                break;
            case Drawn::Text:
                AddWorldText(node);
                // AddWorldText draws the icon below a text itself, so images further down are
                // switched off, or the icon would be drawn twice. The flag is a copy, so the
                // node's siblings are not affected.
                images = false;
                break;
            case Drawn::Image:
                if (images) AddWorldImage(x, *static_cast<const Image*>(c));
                break;
            case Drawn::Nothing: break;
        }
    }
    for (const auto& child : node->Children()) Visit(child.get(), x, images);
    path_.pop_back();
}

// Fixes everything that projection and lighting read, once per picture. Without a camera it
// returns false before changing anything, and its callers then do nothing.
bool ParkRenderer::Aim(const ParkFrame& frame, const Viewport& viewport) {
    if (!frame.camera) return false;
    const Camera& camera = *frame.camera;
    viewport_ = viewport;
    time_ = frame.time;
    cameraPosition_ = camera.GetNode()->Position();
    view_.position = cameraPosition_;
    view_.inverseRotation = camera.GetNode()->Rotation().Inverse();
    view_.orthographic = camera.Orthographic();
    // The field of view is in degrees and spans the whole height, so dividing by 360 gives half of
    // it in radians: 60 degrees gives tan(30) = 0.577, the half height at depth 1.
    view_.halfHeight = camera.Orthographic() ? camera.OrthographicSize() : std::tan(camera.FieldOfView() * PI / 360.0f);
    view_.halfWidth = view_.halfHeight * camera.Aspect();
    view_.pixelWidth = static_cast<float>(camera.PixelWidth());
    view_.pixelHeight = static_cast<float>(camera.PixelHeight());
    view_.nearClip = camera.NearClipPlane();
    brightness_ = 1;
    if (frame.sun && frame.sun->IsActiveAndEnabled()) {
        lightDirection_ = frame.sun->GetNode()->Forward();
        // Intensity 0.8 gives exactly 1, so colours are shown as they are. Darkness stops at 0.35,
        // and the upper limit of 1.15 is reached at about 0.98.
        brightness_ = std::clamp(0.35f + 0.65f * frame.sun->Intensity() / FULL_LIGHT, 0.35f, 1.15f);
    }
    return true;
}

void ParkRenderer::ListAhead(const ParkFrame& frame, const Viewport& viewport, std::vector<SpriteRequest>& sprites,
                             std::vector<TextRequest>& texts) {
    if (!Aim(frame, viewport)) return;
    for (const Node* root : frame.roots) ListNode(root, Xform::Above(*root), true, sprites, texts);
}

// Makes the same walk as Visit but fills request lists instead of the draw list. It does not keep
// path_, so positions come from the composed transform x.
void ParkRenderer::ListNode(const Node* node, const Xform& parent, bool images, std::vector<SpriteRequest>& sprites,
                            std::vector<TextRequest>& texts) const {
    // What Visit, AddGlyph, AddWorldText and AddWorldImage pass over is left out here too.
    if (!node->ActiveSelf() || node->IsDestroyed()) return;
    PrefetchBelow(*node);
    if (node->GetComponent<Canvas>()) return;
    const Xform x = parent.Child(*node);
    bool texted = false;
    for (const auto& component : node->Components()) {
        if (component->IsDestroyed() || !component->Enabled()) continue;
        const Component* c = component.get();
        const Drawn kind = KindOf(*c);
        if (kind == Drawn::Mesh) {
            const auto* mesh = static_cast<const MeshRenderer*>(c);
            const ModelLook* model = look_->Model(mesh->Mesh());
            if (!model) continue;
            for (const LookPart& part : model->PartsFor(mesh->Material(), node->Name())) {
                // Glyphs are the only model parts that need a sprite; the other shapes are drawn
                // as plain geometry.
                if (part.shape != LookShape::Glyph || !Project(x.position).visible) continue;
                const int size = static_cast<int>(GlyphSize(x, part));
                sprites.push_back({GlyphSprite(part), size, size});
            }
        } else if (kind == Drawn::Text) {
            // Switches images off below a text, as Visit does, so that its icon is not requested a
            // second time as a world image.
            images = false;
            // The draw takes the node's first text, whichever of them is the enabled one.
            if (texted) continue;
            texted = true;
            Projected at;
            TextStyle style, outline;
            if (const auto* text = node->GetComponent<Text>(); text && WorldTextStyles(*text, x.position, at, style, outline)) {
                // Two requests per label, outline and front, as AddWorldText fetches both images.
                texts.push_back({text->GetText(), outline, {}});
                texts.push_back({text->GetText(), style, {}});
                // The icon is sized to the text drawn, about its pixel size: a guess in another
                // size step leaves only the scaling to the draw.
                if (const Image* icon = IconOf(node)) sprites.push_back({*icon->GetSprite(), style.pixelSize, style.pixelSize});
            }
        } else if (kind == Drawn::Image && images) {
            const auto* image = static_cast<const Image*>(c);
            Projected at;
            float w = 0, h = 0;
            if (WorldImageBox(x, *image, at, w, h))
                sprites.push_back({*image->GetSprite(), static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h))});
        }
    }
    for (const auto& child : node->Children()) ListNode(child.get(), x, images, sprites, texts);
}

// Lists the whole picture and flushes it: nodes first, then cables, then the backdrop. Nothing
// appears without a camera.
void ParkRenderer::Draw(const ParkFrame& frame, const Viewport& viewport) {
    if (!Aim(frame, viewport)) return;
    // Label boxes matter within one picture; kept longer, they would push labels away from places
    // that are now empty.
    labels_.clear();
    for (const Node* root : frame.roots) Visit(root, Xform::Above(*root));
    for (const std::string& name : frame.cablePaths) {
        if (!PathRegistry::Get().Contains(name)) continue;
        const auto path = PathRegistry::Get().Find(name);
        // points_ is scratch space shared with AddTrough; the node walk is over by now, so it can
        // be refilled.
        points_.clear();
        const CableLook& cable = look_->Cable();
        for (const WayPoint& p : path->Points()) points_.push_back(p.position + Vec3{0, cable.lift, 0});
        AddCable(points_, cable.color, cable.width);
    }

    // The sky behind the park, shaded from the ground's own colour, in flat opaque bands: the
    // software renderer fills those many times faster than one smooth gradient. The sun lights
    // the park only: the backdrop keeps its colour, so the interface drawn over it (a see-through
    // top bar) does not darken with the park.
    const SkyLook& sky = look_->Sky();
    const int bands = sky.bands;
    // AddGround sets ground_ during the walk, so the sky colours must be taken after it. When no
    // ground was visited, the earlier value stays in use.
    const Rgba top = MaterialLook::Shade(ground_, sky.top), bottom = MaterialLook::Shade(ground_, sky.bottom);
    for (int i = 0; i < bands; ++i) {
        // Multiplying before dividing lets each band end exactly where the next begins: a height
        // of 100 in 3 bands gives 0, 33, 66 and 100, with no gap from rounding.
        const int y0 = viewport.height * i / bands, y1 = viewport.height * (i + 1) / bands;
        // Each band takes the mix at its middle: with 4 bands t is 0.125, 0.375, 0.625 and 0.875.
        const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(bands);
        auto mix = [t](std::uint8_t a, std::uint8_t b) { return static_cast<std::uint8_t>(std::lround(a + (b - a) * t)); };
        list_.Backdrop({0, y0, viewport.width, y1 - y0}, {mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b), 255});
    }
    // Counted before the flush, while the list still holds this picture's shapes.
    lastTriangles_ = list_.TriangleCount();
    list_.Flush();
}

}  // namespace sp
