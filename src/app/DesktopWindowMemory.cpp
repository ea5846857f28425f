/*
 * Turns the stored "window" settings into options for opening the window, and writes the window's
 * geometry back under the same keys. Sizes and positions are brought into range as they are read,
 * not as they are written.
 */
#include "app/DesktopWindowMemory.h"

#include "platform/config/Settings.h"

#include <algorithm>
#include <cmath>

namespace sp {

namespace {
// A size from a hand-edited file is kept to what a window can be.
constexpr int MIN_WIDTH = 180;
constexpr int MIN_HEIGHT = 320;
constexpr int MAX_SIDE = 16384;

int Side(std::string_view key, int fallback, int minimum) {
    const double value = Settings::Number(key, fallback);
    // NaN and infinity cannot be rounded, so they give the fallback. Otherwise a stored width of
    // 100 becomes 180, and 400.6 becomes 401.
    if (!std::isfinite(value)) return fallback;
    return static_cast<int>(std::clamp(std::lround(value), static_cast<long>(minimum), static_cast<long>(MAX_SIDE)));
}
}  // namespace

WindowOptions RememberedWindow() {
    WindowOptions options;
    options.width = Side("window.width", options.width, MIN_WIDTH);
    options.height = Side("window.height", options.height, MIN_HEIGHT);
    // With one coordinate missing the position stays unset. The lower bound is negative because a
    // screen left of or above the main one has negative coordinates.
    if (Settings::Has("window.x") && Settings::Has("window.y"))
        options.position = std::make_pair(Side("window.x", 0, -MAX_SIDE), Side("window.y", 0, -MAX_SIDE));
    options.fullscreen = Settings::Switch("window.fullscreen", false);
    return options;
}

bool RememberWindow(const WindowGeometry& geometry, const std::filesystem::path& userSettings) {
    return Settings::Store(userSettings, {{"window",
                                           {{"x", geometry.x},
                                            {"y", geometry.y},
                                            {"width", geometry.width},
                                            {"height", geometry.height},
                                            {"fullscreen", geometry.fullscreen}}}});
}

}  // namespace sp
