#pragma once

namespace sp {

// The area of the window the game draws into: the largest rectangle of the game's aspect,
// centred, with bars on the sides or at the top and bottom.
struct Viewport {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Viewport&) const = default;

    bool Contains(float px, float py) const { return px >= x && py >= y && px < x + width && py < y + height; }
};

// The portrait phone shape the interface is laid out for.
inline constexpr int CANVAS_ASPECT_WIDTH = 9;
inline constexpr int CANVAS_ASPECT_HEIGHT = 16;

Viewport FitViewport(int windowWidth, int windowHeight, int aspectWidth = CANVAS_ASPECT_WIDTH,
                     int aspectHeight = CANVAS_ASPECT_HEIGHT);

// A point of the window (pixels from the top-left) as the game's screen sees it: pixels from the
// bottom-left corner of the viewport.
struct ScreenPoint {
    float x = 0, y = 0;
};
ScreenPoint WindowToScreen(const Viewport& viewport, float windowX, float windowY);

}  // namespace sp
