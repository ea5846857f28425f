/*
 * Fits a picture of fixed aspect into a window and turns window points into points of that
 * picture.
 */
#include "platform/sdl/Letterbox.h"

#include <algorithm>

namespace sp {

Viewport FitViewport(int windowWidth, int windowHeight, int aspectWidth, int aspectHeight) {
    Viewport v;
    // Without a usable size the viewport stays empty.
    if (windowWidth <= 0 || windowHeight <= 0 || aspectWidth <= 0 || aspectHeight <= 0) return v;
    // Compare in integers: the width the height allows against the width there is.
    const long long widthForHeight = static_cast<long long>(windowHeight) * aspectWidth / aspectHeight;
    // A 1000 by 1000 window at 9:16 allows a width of 562, leaving 219 at each side.
    if (widthForHeight <= windowWidth) {
        v.width = std::max(1, static_cast<int>(widthForHeight));
        v.height = windowHeight;
    } else {
        v.width = windowWidth;
        v.height = std::max(1, static_cast<int>(static_cast<long long>(windowWidth) * aspectHeight / aspectWidth));
    }
    v.x = (windowWidth - v.width) / 2;
    v.y = (windowHeight - v.height) / 2;
    return v;
}

// The y axis flips: the viewport's bottom edge becomes 0.
ScreenPoint WindowToScreen(const Viewport& viewport, float windowX, float windowY) {
    return {windowX - static_cast<float>(viewport.x), static_cast<float>(viewport.y + viewport.height) - windowY};
}

}  // namespace sp
