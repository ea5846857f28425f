#pragma once

#include "platform/assets/Sprite.h"
#include "platform/sdl/NameHash.h"

#include <string>
#include <string_view>
#include <vector>

namespace sp {

// The colour of each material by its name, as the look files give it: fixed colours, numbered
// series ("name<n>" takes the n-th colour), and hue rules whose numbers after a prefix turn the
// hue. Unknown names get a steady colour made from the name, so a new material shows at once.
class MaterialLook {
public:
    struct Hue {
        int base = 0;
        std::vector<int> steps;  // hue degrees per number after the prefix, in order
        float saturation = 1, value = 1;
    };

    // Names are looked up without this leading folder (the materials' resource folder).
    void SetPrefix(std::string prefix) { prefix_ = std::move(prefix); }
    // False when the name already has a colour.
    bool AddColor(std::string name, Rgba color);
    bool AddSeries(std::string prefix, std::vector<Rgba> colors);
    bool AddHue(std::string prefix, Hue hue);
    void SetUnknown(float saturation, float value) { unknownSaturation_ = saturation, unknownValue_ = value; }

    Rgba ColorOf(std::string_view material) const;

    static Rgba FromHsv(float hueDegrees, float saturation, float value, std::uint8_t alpha = 255);
    // The colour scaled toward black (factor < 1) or white (factor > 1).
    static Rgba Shade(Rgba color, float factor);

private:
    Rgba Resolve(std::string_view name) const;

    std::string prefix_;
    NameMap<Rgba> colors_;
    std::vector<std::pair<std::string, std::vector<Rgba>>> series_;
    std::vector<std::pair<std::string, Hue>> hues_;
    float unknownSaturation_ = 0.55f, unknownValue_ = 0.85f;
    // Every name asked for once is worked out once: the park asks for each every frame.
    mutable NameMap<Rgba> resolved_;
};

}  // namespace sp
