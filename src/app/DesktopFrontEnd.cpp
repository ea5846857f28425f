/*
 * Hands the program that opens this module one static table with its interface version and its two
 * run functions.
 */
#include "app/DesktopFrontEnd.h"

#include "app/DesktopRun.h"

// The module's entry, looked up by DesktopFrontEnd::ENTRY_SYMBOL.
extern "C" __attribute__((visibility("default"))) const void* splashpark_desktop_front_end() {
    static const sp::DesktopFrontEnd frontEnd{sp::DesktopFrontEnd::INTERFACE_VERSION, &sp::RunDesktop,
                                              &sp::RunScreenshot};
    return &frontEnd;
}
