#pragma once

#include "platform/assets/Sprite.h"

#include <string_view>

namespace sp {

// How the park's materials look on screen: a colour per material name ("Material/pool"), and for
// decorations the emoji glyph that stands for their model. Unknown names get a steady colour
// made from the name, so a new material is visible at once.
class MaterialLook {
public:
    static Rgba ColorOf(std::string_view material);
    // The glyph drawn for a decoration model ("Tree", "Balloon"); "" when the model is not one.
    static std::string_view GlyphOf(std::string_view mesh);
    static Rgba FromHsv(float hueDegrees, float saturation, float value, std::uint8_t alpha = 255);
    // The colour scaled toward black (factor < 1) or white (factor > 1).
    static Rgba Shade(Rgba color, float factor);
};

}  // namespace sp
