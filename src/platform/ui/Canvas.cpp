/*
 * Converts between screen pixels, canvas units and world points, and keeps a list of the existing
 * canvases that constructor and destructor maintain. The conversions share one scale, computed
 * from the screen size on each call, so nothing here needs updating when that size changes.
 * FrontToBack sorts a copy of the list.
 */
#include "platform/ui/Canvas.h"

#include "platform/device/Device.h"
#include "platform/look/Camera.h"

#include <algorithm>

namespace sp {

namespace {
std::vector<Canvas*>& All() {
    static std::vector<Canvas*> canvases;
    return canvases;
}
int& Serial() {
    static int serial = 0;
    return serial;
}
}  // namespace

Canvas::Canvas() : serial_(++Serial()) { All().push_back(this); }

Canvas::~Canvas() { std::erase(All(), this); }

float Canvas::ScaleFactor() {
    return std::min(static_cast<float>(Device::ScreenWidth()) / REFERENCE_WIDTH,
                    static_cast<float>(Device::ScreenHeight()) / REFERENCE_HEIGHT);
}

Vec2 Canvas::Size() {
    // On a 540 x 1170 screen the ratios are 0.5 and about 0.61, so 0.5 gives 1080 x 2340.
    const float scale = ScaleFactor();
    return {static_cast<float>(Device::ScreenWidth()) / scale, static_cast<float>(Device::ScreenHeight()) / scale};
}

Vec2 Canvas::ScreenToCanvas(const Vec2& screen) { return screen * (1.0f / ScaleFactor()); }

Vec2 Canvas::CanvasToScreen(const Vec2& canvas) { return canvas * ScaleFactor(); }

Vec2 Canvas::WorldToCanvas(const Camera& camera, const Vec3& world) {
    const Vec3 screen = camera.WorldToScreenPoint(world);
    return ScreenToCanvas({screen.x, screen.y});
}

std::vector<Canvas*> Canvas::FrontToBack() {
    std::vector<Canvas*> live;
    for (Canvas* c : All())
        if (!c->IsDestroyed()) live.push_back(c);
    // Serials differ between canvases, so equal sort orders still give one fixed order.
    std::sort(live.begin(), live.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortOrder_ != b->sortOrder_ ? a->sortOrder_ > b->sortOrder_ : a->serial_ > b->serial_;
    });
    return live;
}

}  // namespace sp
