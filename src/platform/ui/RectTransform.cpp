#include "platform/ui/RectTransform.h"

#include "platform/scene/Node.h"
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace sp {

namespace {

Vec2 Lerp(const Vec2& a, const Vec2& b, const Vec2& t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }

// Rotation and scale of the node about its pivot.
UiMatrix TurnAndScale(const Node& node) {
    const Vec3 s = node.LocalScale();
    const Quat& q = node.LocalRotation();
    // Most interface nodes never turn: skip the angle and its sine and cosine, with the very
    // matrix a turn by 0 degrees gives (a negative zero could turn by -0 degrees: left to the
    // general path).
    if (q.w == 1 && q.x == 0 && q.y == 0 && q.z == 0 && !std::signbit(q.x) && !std::signbit(q.y) &&
        !std::signbit(q.z))
        return UiMatrix{1, 0, -0.0f, 1, 0, 0} * UiMatrix::Scale({s.x, s.y});
    return UiMatrix::Rotate(q.EulerAngles(false, false, true).z) * UiMatrix::Scale({s.x, s.y});
}

// A node's transform to canvas coordinates together with its own rectangle, found in one walk
// from the canvas down (each level needs its parent's rectangle).
struct Placement {
    UiMatrix toCanvas;
    UiRect rect;
};

Placement Place(const Node* node) {
    if (!node) return {};
    // A canvas is the root of its interface: its centre is the middle of the screen.
    if (node->GetComponent<Canvas>()) {
        const Vec2 size = Canvas::Size();
        return {UiMatrix::Translate({size.x / 2, size.y / 2}) * TurnAndScale(*node),
                {-size.x / 2, -size.y / 2, size.x, size.y}};
    }
    const Placement parent = Place(node->Parent());
    const UiRect& p = parent.rect;
    Placement placed;
    Vec2 pivotInParent;
    if (const auto* rt = node->GetComponent<RectTransform>()) {
        const Vec2 anchor = Lerp(rt->anchorMin, rt->anchorMax, rt->pivot);
        pivotInParent = Vec2{p.x + anchor.x * p.width, p.y + anchor.y * p.height} + rt->AnchoredPosition();
        const Vec2 size{(rt->anchorMax.x - rt->anchorMin.x) * p.width + rt->sizeDelta.x,
                        (rt->anchorMax.y - rt->anchorMin.y) * p.height + rt->sizeDelta.y};
        placed.rect = {-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y};
    } else {
        // A plain node inside the interface sits at its local position from the parent's pivot.
        pivotInParent = {node->LocalPosition().x, node->LocalPosition().y};
    }
    placed.toCanvas = parent.toCanvas * UiMatrix::Translate(pivotInParent) * TurnAndScale(*node);
    return placed;
}

}  // namespace

Vec2 RectTransform::Size() const {
    const UiRect parent = LocalRect(GetNode() ? GetNode()->Parent() : nullptr);
    return {(anchorMax.x - anchorMin.x) * parent.width + sizeDelta.x,
            (anchorMax.y - anchorMin.y) * parent.height + sizeDelta.y};
}

UiRect RectTransform::LocalRect() const {
    if (GetNode() && GetNode()->GetComponent<Canvas>()) return LocalRect(GetNode());
    const Vec2 size = Size();
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

UiRect RectTransform::LocalRect(const Node* node) {
    if (!node) return {};
    if (node->GetComponent<Canvas>()) {
        const Vec2 size = Canvas::Size();
        return {-size.x / 2, -size.y / 2, size.x, size.y};
    }
    if (const auto* rt = node->GetComponent<RectTransform>()) return rt->LocalRect();
    return {};
}

UiMatrix RectTransform::LocalToCanvas() const { return LocalToCanvas(GetNode()); }

UiMatrix RectTransform::LocalToCanvas(const Node* node) { return Place(node).toCanvas; }

UiRect RectTransform::CanvasRect() const {
    const UiMatrix m = LocalToCanvas();
    const UiRect r = LocalRect();
    const Vec2 corners[4] = {m.Apply(r.Min()), m.Apply({r.x + r.width, r.y}), m.Apply(r.Max()),
                             m.Apply({r.x, r.y + r.height})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

bool RectTransform::ContainsCanvasPoint(const Vec2& point) const {
    UiMatrix inverse;
    if (!LocalToCanvas().Invert(inverse)) return false;
    return LocalRect().Contains(inverse.Apply(point));
}

}  // namespace sp
