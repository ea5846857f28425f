#include "app/DesktopFrontEnd.h"

#include "app/DesktopRun.h"

extern "C" __attribute__((visibility("default"))) const sp::DesktopFrontEnd* splashpark_desktop_front_end() {
    static const sp::DesktopFrontEnd frontEnd{sp::DesktopFrontEnd::INTERFACE_VERSION, &sp::RunDesktop,
                                              &sp::RunScreenshot};
    return &frontEnd;
}
