#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace sp {

// A sound file the audio back end can play; the file itself is opened by the back end.
struct SoundClip {
    std::string name;
    std::filesystem::path file;  // absolute path of a .wav or .ogg file

    // "<assetPath>.wav", else "<assetPath>.ogg", below the resources folder; nothing when neither
    // is there or the path would leave the resources folder.
    static std::optional<SoundClip> Find(std::string_view assetPath);
};

}  // namespace sp
