#pragma once

#include "platform/assets/Sprite.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace sp {

// Reads sprites from the manifest of a pack, "Atlas/<pack>/atlas.json": an object mapping each
// sprite name to its description,
//   "coin":   "🪙"                                           (short for {"emoji": "🪙"})
//   "star":   {"emoji": "⭐", "size": [64, 64]}
//   "panel":  {"shape": "roundrect", "color": "#FFFFFFCC", "corner": 0.2}
//   "dot":    {"shape": "circle", "color": [255, 80, 80, 255]}
//   "banner": {"file": "banner.png", "size": [256, 64]}
// Shapes: rect, roundrect, circle, ring, triangle. Colours are "#RRGGBB", "#RRGGBBAA" or an
// array of 3 or 4 numbers 0-255; "corner" and "thickness" are fractions between 0 and 1.
//
// A sprite once found is kept until the resources root is set again, so templates that name
// sprites instantiate without reading the manifest. Failed lookups are not kept: they read the
// manifest again and log again.
class SpriteAtlas {
public:
    // The sprite, or nothing when the pack, its manifest, the entry or its image file is missing,
    // or the path would leave the resources folder. A manifest or entry that cannot be read is
    // logged at error level with the reason.
    static std::optional<Sprite> Find(std::string_view pack, std::string_view name);

    // The sprite an entry describes, or nothing with `error` set. `packFolder` is the manifest's
    // folder relative to the resources folder (image files are looked up below it).
    static std::optional<Sprite> ParseEntry(std::string_view pack, std::string_view name,
                                            const nlohmann::json& entry, std::string_view packFolder,
                                            std::string& error);
};

}  // namespace sp
