/*
 * Finds the resources folder by trying candidates in a fixed order: the explicit folder, two
 * places relative to the executable, then the source tree. The first that is an existing folder
 * wins and is returned with the kind of source it came from. If none fits, the error lists the
 * places tried.
 */
#include "platform/assets/ResourceLocator.h"

#include <fmt/format.h>

#include <system_error>
#include <vector>

namespace sp {

namespace {
// With the error_code overload, a path that cannot be examined counts as no folder instead of
// throwing.
bool IsFolder(const std::filesystem::path& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_directory(path, ec);
}

// Resolves symbolic links and dot parts; if that fails, the path is returned as given.
std::filesystem::path Absolute(const std::filesystem::path& path) {
    std::error_code ec;
    auto full = std::filesystem::weakly_canonical(path, ec);
    return ec ? path : full;
}
}  // namespace

std::string_view ResourceSourceName(ResourceSource source) {
    switch (source) {
        case ResourceSource::Explicit: return "command line";
        case ResourceSource::Installed: return "installed";
        case ResourceSource::SourceTree: return "source tree";
    }
    return "?";
}

std::optional<ResourceLocation> ResourceLocator::Locate(const ResourceCandidates& candidates, std::string& error) {
    // An explicit folder that does not exist ends the search here, so a mistyped option cannot
    // quietly fall back to other resources.
    if (candidates.explicitDir) {
        if (IsFolder(*candidates.explicitDir))
            return ResourceLocation{Absolute(*candidates.explicitDir), ResourceSource::Explicit};
        error = fmt::format("Resources folder {} does not exist", candidates.explicitDir->string());
        return std::nullopt;
    }
    std::vector<std::filesystem::path> looked;
    if (!candidates.executable.empty()) {
        const auto bin = candidates.executable.parent_path();
        // For /opt/game/bin/app this tries /opt/game/bin/resources, then
        // /opt/game/share/splashpark/resources.
        for (const auto& dir : {bin / "resources", bin.parent_path() / "share" / "splashpark" / "resources"}) {
            if (IsFolder(dir)) return ResourceLocation{Absolute(dir), ResourceSource::Installed};
            looked.push_back(dir);
        }
    }
    if (IsFolder(candidates.sourceTreeDir))
        return ResourceLocation{Absolute(candidates.sourceTreeDir), ResourceSource::SourceTree};
    if (!candidates.sourceTreeDir.empty()) looked.push_back(candidates.sourceTreeDir);

    error = "No resources folder found";
    // The first entry opens the bracket and later ones add a comma; the closing bracket below is
    // written only if something was listed.
    for (std::size_t i = 0; i < looked.size(); ++i) error += (i == 0 ? " (looked in " : ", ") + looked[i].string();
    error += looked.empty() ? "; give one with --resources DIR" : "); give one with --resources DIR";
    return std::nullopt;
}

std::filesystem::path ResourceLocator::CurrentExecutable() {
    std::error_code ec;
    // This link exists on Linux; where it cannot be read, the empty path makes Locate skip the
    // installed places.
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path{} : self;
}

}  // namespace sp
