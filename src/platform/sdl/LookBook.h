#pragma once

#include "platform/assets/Sprite.h"
#include "platform/math/Vec3.h"
#include "platform/sdl/MaterialLook.h"
#include "platform/sdl/NameHash.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sp {

// Values looked up by name, where a key ending in "*" stands for every name that starts with the
// rest of it. An exact key wins over a pattern, a longer pattern over a shorter one.
template <typename T>
class NamePatterns {
public:
    // False when the key is already there.
    bool Add(std::string key, T value) {
        if (!key.empty() && key.back() == '*') {
            key.pop_back();
            for (const auto& [prefix, _] : prefixes_)
                if (prefix == key) return false;
            prefixes_.emplace_back(std::move(key), std::move(value));
            std::stable_sort(prefixes_.begin(), prefixes_.end(),
                             [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
            return true;
        }
        return exact_.emplace(std::move(key), std::move(value)).second;
    }
    // The value for a name, and how many of its leading characters the key matched.
    const T* Find(std::string_view name, std::size_t* matched = nullptr) const {
        if (const auto it = exact_.find(name); it != exact_.end()) {
            if (matched) *matched = name.size();
            return &it->second;
        }
        for (const auto& [prefix, value] : prefixes_) {
            if (name.starts_with(prefix)) {
                if (matched) *matched = prefix.size();
                return &value;
            }
        }
        return nullptr;
    }
    bool Empty() const { return exact_.empty() && prefixes_.empty(); }

private:
    NameMap<T> exact_;
    std::vector<std::pair<std::string, T>> prefixes_;
};

// A colour of a drawn part: the material's own or a fixed one, optionally shaded toward black or
// white, with its own opacity, and lit by the sun unless it glows.
struct LookColor {
    std::optional<Rgba> fixed;
    std::optional<float> shade;
    std::optional<std::uint8_t> alpha;
    bool lit = true;

    Rgba Resolve(Rgba material) const {
        Rgba c = fixed ? *fixed : material;
        if (shade) c = MaterialLook::Shade(c, *shade);
        if (alpha) c.a = *alpha;
        return c;
    }
};

// The generic things a model is drawn from.
enum class LookShape {
    Box,       // a box between two node-local corners
    Shadow,    // a soft disc on the ground under the node
    Strokes,   // screen-space lines and discs between projected node-local points
    Ring,      // a striped flat ring in the node's plane
    Glyph,     // an emoji standing on the node
    Ground,    // the node's unit plane as ground; the sky is shaded from its colour
    Water,     // the node's unit plane as water, with a rim and moving glints
    Ribbon,    // a trough along the path the model names
    PathLine,  // a line along the path the model names
    Figure,    // a posed stick figure scaled about its animated root's feet
    Cap,       // a cap on a figure's head, scaled like the figure
};

// A point of a strokes part: a node-local point, the point on the ground below the node, or the
// screen midpoint of two other points.
struct StrokePoint {
    enum class Kind { Local, Ground, Between } kind = Kind::Local;
    Vec3 local;
    int first = 0, second = 0;
};

struct StrokeLine {
    int from = 0, to = 0;
    float width = 0, minWidth = 1;  // width in world units at the node, at least minWidth pixels
    LookColor color;
};

struct StrokeDisc {
    int at = 0;
    float radius = 0;
    int segments = 14;
    LookColor color;
};

struct LookPart {
    LookShape shape = LookShape::Box;
    LookColor color;
    // Box
    Vec3 min, max;
    // Shadow, Glyph (its shadow)
    float radius = 0;
    // Strokes
    std::vector<StrokePoint> points;
    std::vector<StrokeLine> lines;
    std::vector<StrokeDisc> discs;
    int depthPoint = 0;
    float depthOffset = 0;
    // Ring
    float outer = 0, inner = 0, stripeShade = 1;
    int segments = 16;
    // Glyph
    std::string glyph;
    float height = 1, minScale = 0;
    // Water
    Rgba rimColor;
    float rimMargin = 0;
    // Ribbon, PathLine
    int skipLast = 0;
    float halfWidth = 0, drop = 0, width = 0, minWidth = 1;
    float wallHeight = 0, wallShade = 1;
    bool flat = false;  // lies on the ground: drawn with it, under whatever stands on it
    int postEvery = 0;
    float postAbove = 0, postWidth = 0, postMinWidth = 1;
    Rgba postColor;
    // Figure, Cap
    float scale = 1;
    Rgba skin, eye;
    float limbShade = 1, brimShade = 1;
};

// One alternative look of a model, for nodes whose material or name matches.
struct ModelVariant {
    std::string materialPrefix;  // "" matches any material
    bool materialExact = false;
    std::string node;            // "" matches any node
    std::vector<LookPart> parts;
};

struct ModelLook {
    std::vector<LookPart> parts;
    std::vector<ModelVariant> variants;
    // While the node's animator plays this trigger, the material fades out over these seconds.
    std::string fadeTrigger;
    float fadeSeconds = 1;

    const std::vector<LookPart>& PartsFor(std::string_view material, std::string_view node) const;
};

// How a figure stands for an animation clip.
enum class PoseKind { Stand, Walk, Sit, Fall, Swim };

struct PoseLook {
    PoseKind pose = PoseKind::Stand;
    float pace = 0;  // walk cycles: radians per second of the stride
};

// How a playing particle effect is drawn.
struct EffectLook {
    enum class Kind { Burst, Glow } kind = Kind::Burst;
    float loop = 0;  // > 0: repeats every so many seconds; otherwise shows once for `life`
    float life = 1;
    int count = 10;
    float reach = 1;
    Rgba color;
    bool upward = false;
    float hueStep = 0, saturation = 1, value = 1;  // hueStep > 0: one hue per particle
    float radiusX = 1, radiusY = 1;                // Glow
};

struct CableLook {
    Rgba color{70, 74, 80, 255};
    float width = 2;
    float lift = 0;  // how far above its path the cable runs
};

struct SkyLook {
    int bands = 48;
    float top = 0.55f, bottom = 0.8f;
    Rgba ground{120, 190, 90, 255};  // until a ground plane is drawn
};

// The interface's spotlight: a material with the radius property darkens all but a circle.
struct SpotlightLook {
    std::string center;
    std::string radius;
};

// What everything looks like on screen, read from the look files (every "*.json" of a folder,
// each holding any of the sections "models", "poses", "effects", "materials", "cable", "sky",
// "ui", "defaults"). Read once; the renderers only look things up.
class LookBook {
public:
    // The look files of a folder. On a damaged file, `error` names it and what is wrong, and the
    // files read before it are kept.
    static LookBook LoadFolder(const std::filesystem::path& folder, std::string& error);
    // One file's text (tests and tools); throws std::runtime_error naming the file and the fault.
    void AddFile(std::string_view name, std::string_view text);
    // The look of the resources root's "look" folder, read once per root; problems are logged.
    static std::shared_ptr<const LookBook> Shared();

    const ModelLook* Model(std::string_view mesh, std::size_t* matched = nullptr) const {
        return models_.Find(mesh, matched);
    }
    PoseLook Pose(std::string_view clip) const {
        const PoseLook* pose = poses_.Find(clip);
        return pose ? *pose : PoseLook{};
    }
    const EffectLook* Effect(std::string_view node) const { return effects_.Find(node); }
    const MaterialLook& Materials() const { return materials_; }
    const CableLook& Cable() const { return cable_; }
    const SkyLook& Sky() const { return sky_; }
    const SpotlightLook& Spotlight() const { return spotlight_; }

private:
    NamePatterns<ModelLook> models_;
    NamePatterns<PoseLook> poses_;
    NamePatterns<EffectLook> effects_;
    MaterialLook materials_;
    CableLook cable_;
    SkyLook sky_;
    SpotlightLook spotlight_;
};

}  // namespace sp
