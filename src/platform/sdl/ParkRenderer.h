#pragma once

#include "platform/assets/Sprite.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"
#include "platform/sdl/DrawList.h"
#include "platform/sdl/Letterbox.h"
#include "platform/sdl/LookBook.h"
#include "platform/sdl/SpriteCache.h"
#include "platform/sdl/TextCache.h"

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

struct SDL_Renderer;

namespace sp {

class Camera;
class Component;
class Image;
class Light;
class MeshRenderer;
class Node;
class Text;

// What one picture of the park is made of.
struct ParkFrame {
    const Camera* camera = nullptr;
    // Everything below these that is active is drawn; interface canvases are left out.
    std::vector<const Node*> roots;
    // The scene's sun: its direction shades the models, its intensity brightens or darkens all.
    const Light* sun = nullptr;
    // Paths drawn as cables (the lift line), by name.
    std::vector<std::string> cablePaths;
    // Seconds of real time, for walk cycles and ripples.
    double time = 0;
};

// Draws the 3D park through its camera with flat-shaded primitive models, far to near: each mesh
// renderer's model as the look book describes it (its parts in the material's colour), figures
// posed by their animator's clip, playing particle effects as bursts, and world-space texts and
// bars on top (an image outside any canvas is a panel facing the camera, its node's world scale
// in world units wide and high; a filled one shows its fill from the left).
class ParkRenderer {
public:
    ParkRenderer(SDL_Renderer* renderer, SpriteCache& sprites, TextCache& texts, std::shared_ptr<const LookBook> look);

    void Draw(const ParkFrame& frame, const Viewport& viewport);
    // The emoji and the texts Draw is going to ask for, in the order it asks, so they can be made
    // ahead; a guess that misses costs only the time spent on it.
    void ListAhead(const ParkFrame& frame, const Viewport& viewport, std::vector<SpriteRequest>& sprites,
                   std::vector<TextRequest>& texts);
    // Triangles of the last picture (benchmarks read it).
    std::size_t LastTriangles() const { return lastTriangles_; }

private:
    struct Xform {
        Vec3 position;
        Quat rotation;
        Vec3 scale;
        Vec3 Apply(const Vec3& local) const;
        // The same sums as a node's own Position, Rotation and LossyScale, one level at a time.
        Xform Child(const Node& node) const;
        // Where a root of the park's walk stands: its parent's world transform, if it has one.
        static Xform Above(const Node& root);
    };
    struct Projected {
        DrawList::Point p;
        float depth;
        bool visible;
    };
    // The camera as it is for this picture, so projecting a point does not walk the node tree.
    struct View {
        Vec3 position;
        Quat inverseRotation;
        float halfWidth = 1, halfHeight = 1;
        bool orthographic = false;
        float pixelWidth = 1, pixelHeight = 1;
        float nearClip = 0.3f;
    };
    // A visited node with its world transform, worked out once from its parent's on the way down.
    struct Visited {
        const Node* node;
        Xform world;
    };

    Projected Project(const Vec3& world) const;
    // Pixels per world unit at a point (straight up on screen).
    float PixelsPerUnit(const Vec3& world) const;
    Rgba Lit(Rgba color, const Vec3& normal) const;
    Rgba Dim(Rgba color) const;
    // Whether a point (with a margin in pixels around it) can show on screen.
    bool OnScreen(const DrawList::Point& p, float margin) const;
    // The world position of a node on the path being visited (its own node-tree walk otherwise).
    Vec3 WorldPosition(const Node* node) const;
    const Node* AnimatedRoot(const Node* node) const;
    // Seconds a figure's walk cycle runs ahead of the others, so a queue does not step in time.
    float PhaseOf(const Node* figure);

    // What the park's walk does with a component.
    enum class Drawn { Mesh, Effect, Text, Image, Nothing };
    // By the component's own type, found out once per type: a few types make up the park's
    // thousands of components, and trying each kind on each of them costs a cast per kind.
    Drawn KindOf(const Component& component) const;

    // Images below a text are its icon, drawn with the text: `images` is false there.
    void Visit(const Node* node, const Xform& parent, bool images = true);
    // Takes up the camera and the light; false without a camera.
    bool Aim(const ParkFrame& frame, const Viewport& viewport);
    void ListNode(const Node* node, const Xform& parent, bool images, std::vector<SpriteRequest>& sprites,
                  std::vector<TextRequest>& texts) const;
    // Where a world image is drawn and how large; false for one not drawn.
    bool WorldImageBox(const Xform& x, const Image& image, Projected& at, float& width, float& height) const;
    // The style of a world text and of its outline; false for a text not drawn at `world`.
    bool WorldTextStyles(const Text& text, const Vec3& world, Projected& at, TextStyle& front, TextStyle& outline) const;
    float GlyphSize(const Xform& x, const LookPart& part) const;
    void AddMesh(const Node* node, const Xform& x, const MeshRenderer& mesh);
    void AddPart(const Node* node, const Xform& x, const LookPart& part, Rgba color, std::string_view rest);
    // `lit` false: the face glows in its own colour, whatever the sun does.
    void AddFace(const Vec3* corners, int count, Rgba color, bool twoSided, int layer = 2, bool lit = true);
    void AddBox(const Xform& x, const Vec3& min, const Vec3& max, Rgba color);
    void AddGround(const Xform& x, Rgba color);
    void AddWater(const Xform& x, const LookPart& part, Rgba color);
    void AddStrokes(const Xform& x, const LookPart& part, Rgba color);
    void AddTrough(std::string_view pathName, const LookPart& part, Rgba color);
    void AddCable(const std::vector<Vec3>& points, Rgba color, float width);
    void AddFigure(const Node* bodyNode, const LookPart& part, Rgba color);
    void AddCap(const Node* node, const LookPart& part, Rgba color);
    void AddRing(const Xform& x, const LookPart& part, Rgba color);
    void AddGlyph(const Xform& x, const LookPart& part);
    void AddShadow(const Vec3& groundPoint, float radius);
    void AddBurst(const Node* node, float playTime);
    void AddWorldText(const Node* node);
    void AddWorldImage(const Xform& x, const Image& image);

    SDL_Renderer* renderer_;
    SpriteCache& sprites_;
    TextCache& texts_;
    std::shared_ptr<const LookBook> look_;
    DrawList list_;
    View view_;
    std::vector<Visited> path_;
    std::vector<Vec3> points_;
    std::vector<Projected> strokePoints_;
    std::vector<DrawList::Point> outer_, inner_;
    std::vector<SDL_FRect> labels_;  // where this picture's world texts went
    // Figures numbered in the order they were first drawn: the same run draws the same picture,
    // which an address would not give.
    std::unordered_map<const Node*, int> figureOrder_;
    mutable std::vector<std::pair<const std::type_info*, Drawn>> kinds_;
    Viewport viewport_;
    Vec3 cameraPosition_;
    Vec3 lightDirection_{0.3f, -0.8f, 0.5f};
    float brightness_ = 1;
    double time_ = 0;
    Rgba ground_;  // the colour of the last ground drawn, which the sky is shaded from
    std::size_t lastTriangles_ = 0;
};

}  // namespace sp
