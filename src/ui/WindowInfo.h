#pragma once

#include "platform/math/Vec3.h"
#include "platform/scene/Component.h"
#include "ui/OpenAnimType.h"
#include "ui/WindowType.h"

namespace sp {

// A window's layer, animations, grouping and background options, set in its template.
class WindowInfo : public Component {
public:
    WindowType windowType = WindowType::Normal;
    OpenAnimType animType = OpenAnimType::None;
    OpenAnimType closeAnimType = OpenAnimType::None;
    // Seconds, for both animations.
    float animTime = 0.3f;
    // A tap on the empty background closes the window.
    bool closeOnEmpty = false;
    // A dimming mask sits behind the window while it is open.
    bool mask = false;
    // Local position off screen (where a Position opening starts and a Position closing ends).
    Vec3 defaultPos;
    Vec3 openPos;
    // Windows of one group other than 0 exclude each other.
    int group = 0;
};

}  // namespace sp
