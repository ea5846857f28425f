#pragma once

#include "app/CommandLine.h"

#include <ostream>

namespace sp {

// What the desktop module (window, drawing, sound, fonts and reminders) hands the program. The
// module is opened only when a window or a picture is wanted, so a headless run never loads SDL.
struct DesktopFrontEnd {
    static constexpr const char* MODULE_FILE = "splashpark-desktop.so";
    static constexpr const char* ENTRY_SYMBOL = "splashpark_desktop_front_end";
    // Raised whenever this struct or the options it is given change shape; a module built for
    // another shape is refused instead of called.
    static constexpr int INTERFACE_VERSION = 1;

    int interfaceVersion = INTERFACE_VERSION;
    int (*runDesktop)(const AppOptions& options, std::ostream& err) = nullptr;
    int (*runScreenshot)(const AppOptions& options, std::ostream& out, std::ostream& err) = nullptr;

    static bool Fits(const void* handed) {
        const auto* frontEnd = static_cast<const DesktopFrontEnd*>(handed);
        return frontEnd->interfaceVersion == INTERFACE_VERSION && frontEnd->runDesktop && frontEnd->runScreenshot;
    }
};

}  // namespace sp
