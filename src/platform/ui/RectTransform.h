#pragma once

#include "platform/math/Vec2.h"
#include "platform/scene/Component.h"
#include "platform/ui/UiMatrix.h"

namespace sp {

class Node;

// The placement of an interface node inside its parent's rectangle. Anchors are fractions of the
// parent's rectangle (min and max, equal for a fixed size, apart to stretch), the pivot is a
// fraction of this rectangle, the anchored position is the pivot's offset from the anchor point
// and sizeDelta adds to the anchored size. The node's local rotation (about z) and local scale
// turn and scale it about its pivot.
//
// The anchored position replaces the node's local position: layout ignores the local position
// of a node that has a RectTransform (a node inside the interface without one sits at its local
// position from its parent's pivot).
//
// Canvas coordinates: the canvas's units (see Canvas), origin at the lower-left corner, y up.
class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};

    const Vec2& AnchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(const Vec2& position) { anchoredPosition_ = position; }

    // Width and height in the canvas's units.
    Vec2 Size() const;
    // The rectangle around the pivot, in this node's own unrotated, unscaled space.
    UiRect LocalRect() const;
    // From this node's own space to canvas coordinates.
    UiMatrix LocalToCanvas() const;
    // Where the pivot is, in canvas coordinates.
    Vec2 CanvasPosition() const { return LocalToCanvas().Apply({0, 0}); }
    // The smallest axis-aligned rectangle around this one in canvas coordinates.
    UiRect CanvasRect() const;
    // Whether a canvas point lies inside the rectangle (turned and scaled as the node is).
    bool ContainsCanvasPoint(const Vec2& point) const;

    // For any interface node, with or without a RectTransform.
    static UiMatrix LocalToCanvas(const Node* node);
    static UiRect LocalRect(const Node* node);

private:
    Vec2 anchoredPosition_;
};

}  // namespace sp
