#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace sp {

// The folder of the program's resource files, and safe reads below it.
class Resources {
public:
    static void SetRoot(std::filesystem::path root);
    static const std::filesystem::path& Root();
    // Changes on every SetRoot, so caches of what was read below the root know to start over.
    static std::uint64_t RootGeneration();

    // The file at a path relative to the root, or nothing when the path is empty, absolute, or
    // would leave the root ("..", links), so outside input can never reach other files.
    static std::optional<std::filesystem::path> Resolve(std::string_view relativePath);
    // The whole file as text, or nothing when it is missing or unreadable.
    static std::optional<std::string> ReadText(std::string_view relativePath);
};

}  // namespace sp
