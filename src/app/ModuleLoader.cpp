/*
 * Finds a shared library near the program, loads it and returns the object its entry function
 * hands over. Candidates gives the places in order of preference, and Open takes the first that is
 * a regular file.
 */
#include "app/ModuleLoader.h"

#include "platform/assets/ResourceLocator.h"

#include <dlfcn.h>
#include <fmt/format.h>

#include <system_error>

namespace sp {

std::vector<std::filesystem::path> ModuleLoader::Candidates(const std::filesystem::path& executable,
                                                            std::string_view file) {
    if (executable.empty()) return {};
    const auto bin = executable.parent_path();
    return {bin / file, bin.parent_path() / "lib" / "splashpark" / file};
}

std::vector<std::filesystem::path> ModuleLoader::Candidates(std::string_view file) {
    return Candidates(ResourceLocator::CurrentExecutable(), file);
}

const void* ModuleLoader::Open(const std::vector<std::filesystem::path>& candidates, const char* symbol,
                               std::string_view what, const std::function<bool(const void*)>& fits,
                               std::string& error) {
    for (const auto& path : candidates) {
        std::error_code ec;
        // With the error code, a path that cannot be examined counts as absent and does not throw.
        if (!std::filesystem::is_regular_file(path, ec)) continue;
        // Bound at once, so a module that does not fit this program fails here and not midway.
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        // The first file found decides: if it fails to load, later candidates are not tried.
        if (!handle) {
            error = fmt::format("cannot load {} {}: {}", what, path.string(), dlerror());
            return nullptr;
        }
        using Entry = const void* (*)();
        // The symbol is a function, and the pointer it returns is what `fits` judges.
        const auto entry = reinterpret_cast<Entry>(dlsym(handle, symbol));
        const void* handed = entry ? entry() : nullptr;
        if (!handed || !fits(handed)) {
            error = fmt::format("{} is not {} of this program (rebuild or reinstall it)", path.string(), what);
            dlclose(handle);
            return nullptr;
        }
        // The handle stays open on purpose: closing it could unmap the object just returned.
        return handed;
    }
    if (candidates.empty()) {
        error = fmt::format("{} is missing: the program cannot tell its own folder", what);
        return nullptr;
    }
    // The list is not empty here, so front() is valid.
    error = fmt::format("{} {} is missing", what, candidates.front().filename().string());
    for (std::size_t i = 0; i < candidates.size(); ++i)
        error += (i == 0 ? " (looked for " : ", ") + candidates[i].string();
    error += ")";
    return nullptr;
}

}  // namespace sp
