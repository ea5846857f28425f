/*
 * Tries the .wav file of an asset path before the .ogg, so where both exist the .wav wins; the
 * extension is appended, never replaced.
 */
#include "platform/assets/SoundClip.h"

#include "platform/assets/Resources.h"

#include <system_error>

namespace sp {

std::optional<SoundClip> SoundClip::Find(std::string_view assetPath) {
    for (const char* extension : {".wav", ".ogg"}) {
        const auto path = Resources::Resolve(std::string(assetPath) + extension);
        std::error_code ec;
        if (path && std::filesystem::is_regular_file(*path, ec)) return SoundClip{path->stem().string(), *path};
    }
    return std::nullopt;
}

}  // namespace sp
