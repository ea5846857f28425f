#pragma once

#include "platform/math/Vec2.h"

namespace sp {

class Node;
class Selectable;

// Routes a press on the screen to the interface. Canvases are tried front to back, and inside a
// canvas the node drawn last (the last sibling, children over their parent) first. The first
// graphic that catches presses under the point is hit; the press goes to the nearest control at
// or above it. A press that hits any graphic is the interface's, whether a control took it or
// not, so nothing below (the park) may react to it.
class EventSystem {
public:
    // Screen points are pixels from the lower-left corner.
    static Node* Raycast(const Vec2& screen);
    static bool IsPointerOverUi(const Vec2& screen) { return Raycast(screen) != nullptr; }
    // The control that would take a press on the graphic at this node, if any.
    static Selectable* HandlerOf(Node* hit);
    // Delivers a press; true when the interface took it.
    static bool Press(const Vec2& screen);
    // Moves the nearest scroll list at or above the graphic under the point by this many canvas
    // units toward its end (negative: its start); true when there was one.
    static bool Scroll(const Vec2& screen, float delta);
};

}  // namespace sp
