#pragma once

#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"
#include "platform/scene/Component.h"

#include <vector>

namespace sp {

class Camera;

// The root of a layer of the interface. Every canvas covers the whole screen; canvases with a
// higher sort order are drawn over, and take presses before, those with a lower one.
//
// The interface is laid out on a 1080 x 1920 portrait reference canvas. On the real screen it is
// scaled by the smaller of the two side ratios, so the reference canvas always fits and the other
// side grows: a 1080 x 2340 phone gets a 1080 x 2340 canvas, a 1536 x 2048 tablet 1440 x 1920.
class Canvas : public Component {
public:
    static constexpr float REFERENCE_WIDTH = 1080;
    static constexpr float REFERENCE_HEIGHT = 1920;

    Canvas();
    ~Canvas() override;

    int SortOrder() const { return sortOrder_; }
    void SetSortOrder(int order) { sortOrder_ = order; }

    // Screen pixels per canvas unit.
    static float ScaleFactor();
    // The canvas in its own units.
    static Vec2 Size();
    // Pixels from the lower-left corner of the screen to canvas coordinates, and back.
    static Vec2 ScreenToCanvas(const Vec2& screen);
    static Vec2 CanvasToScreen(const Vec2& canvas);
    // Where a point of the world shows on the canvas through a camera (a coin flying up from the
    // park); the camera's pixel area is taken as the screen.
    static Vec2 WorldToCanvas(const Camera& camera, const Vec3& world);

    // Every live canvas, front first (highest sort order; among equals, the newest).
    static std::vector<Canvas*> FrontToBack();

private:
    int sortOrder_ = 0;
    int serial_ = 0;
};

}  // namespace sp
