#pragma once

#include "platform/sdl/DesktopWindow.h"

#include <filesystem>

namespace sp {

// The window opens where, as big as, and full screen or not as it was when the game last closed,
// kept under "window" in the user's settings file.
WindowOptions RememberedWindow();
bool RememberWindow(const WindowGeometry& geometry, const std::filesystem::path& userSettings);

}  // namespace sp
