#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace sp {

// Where the resources folder was found.
enum class ResourceSource { Explicit, Installed, SourceTree };

std::string_view ResourceSourceName(ResourceSource source);

// The places a resources folder may be. The caller supplies them, so this layer needs to know
// nothing about how the program was built or started.
struct ResourceCandidates {
    // A folder named on the command line; when given it wins and must exist.
    std::optional<std::filesystem::path> explicitDir;
    // The running program; "resources" beside it, then "../share/splashpark/resources".
    std::filesystem::path executable;
    // The resources folder of the source tree the program was built from.
    std::filesystem::path sourceTreeDir;
};

struct ResourceLocation {
    std::filesystem::path root;
    ResourceSource source;
};

class ResourceLocator {
public:
    // The first candidate that is an existing folder, or nothing with `error` saying why.
    static std::optional<ResourceLocation> Locate(const ResourceCandidates& candidates, std::string& error);
    // The file of the running program, or an empty path when the system cannot tell.
    static std::filesystem::path CurrentExecutable();
};

}  // namespace sp
