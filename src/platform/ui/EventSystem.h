#pragma once

#include "platform/math/Vec2.h"

namespace sp {

class Node;
class Selectable;

// Routes a press on the screen to the interface. Canvases are tried front to back, and inside a
// canvas the node drawn last (the last sibling, children over their parent) first. The first
// graphic that catches presses under the point is hit; the press goes to the nearest control at
// or above it. A press that hits any graphic is the interface's, whether a control took it or
// not, so nothing below (the park) may react to it. A node's RaycastFilter may let a press pass
// its graphic to whatever lies below.
//
// A press has three steps: it goes down, it may move while held, and it is released. The control
// it went down on is held; it shows pressed while the pointer is over it and clicks only when the
// press is released over it, so sliding off cancels.
class EventSystem {
public:
    // Screen points are pixels from the lower-left corner.
    static Node* Raycast(const Vec2& screen);
    static bool IsPointerOverUi(const Vec2& screen) { return Raycast(screen) != nullptr; }
    // The control that would take a press on the graphic at this node, if any.
    static Selectable* HandlerOf(Node* hit);
    // A press going down; true when the interface took it (then its move and release are the
    // interface's too).
    static bool PressDown(const Vec2& screen);
    static void PressMove(const Vec2& screen);
    static void PressUp(const Vec2& screen);
    // A tap: down and up at one point; true when the interface took it.
    static bool Press(const Vec2& screen);

    // The control a press is holding down, if any.
    static Selectable* Held();
    // A control that goes away lets go of the press it held.
    static void Forget(const Selectable* control);
    // Moves the nearest scroll list at or above the graphic under the point by this many canvas
    // units toward its end (negative: its start); true when there was one.
    static bool Scroll(const Vec2& screen, float delta);
};

}  // namespace sp
