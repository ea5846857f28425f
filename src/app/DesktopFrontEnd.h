#pragma once

#include "app/CommandLine.h"

#include <ostream>

namespace sp {

// What the desktop module (window, drawing, sound and fonts on SDL2) hands the program. The
// module is opened only when a window or a picture is wanted, so a headless run never loads SDL.
struct DesktopFrontEnd {
    // Raised whenever this struct or the options it is given change shape; a module built for
    // another shape is refused instead of called.
    static constexpr int INTERFACE_VERSION = 1;

    int interfaceVersion = INTERFACE_VERSION;
    int (*runDesktop)(const AppOptions& options, std::ostream& err) = nullptr;
    int (*runScreenshot)(const AppOptions& options, std::ostream& out, std::ostream& err) = nullptr;
};

}  // namespace sp

// The one symbol the module exports for the program to look up.
#define SP_DESKTOP_FRONT_END_SYMBOL "splashpark_desktop_front_end"
extern "C" const sp::DesktopFrontEnd* splashpark_desktop_front_end();
