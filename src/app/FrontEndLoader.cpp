/*
 * Opens the desktop module with dlopen and returns the table its entry function hands out, once
 * the version and both functions have been checked. The first candidate that is a regular file
 * decides: if it fails, later ones are not tried. The table lives inside the module, so the handle
 * stays open on success.
 */
#include "app/FrontEndLoader.h"

#include <dlfcn.h>
#include <fmt/format.h>

#include <system_error>

namespace sp {

std::vector<std::filesystem::path> FrontEndLoader::Candidates(const std::filesystem::path& executable) {
    if (executable.empty()) return {};
    const auto bin = executable.parent_path();
    // A program at a/bin/splashpark gives a/bin/splashpark-desktop.so, then
    // a/lib/splashpark/splashpark-desktop.so.
    return {bin / MODULE_FILE, bin.parent_path() / "lib" / "splashpark" / MODULE_FILE};
}

const DesktopFrontEnd* FrontEndLoader::Load(const std::vector<std::filesystem::path>& candidates, std::string& error) {
    for (const auto& path : candidates) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) continue;
        // Bound at once, so a module that does not fit this program fails here and not mid-game.
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            error = fmt::format("cannot load the desktop front end {}: {}", path.string(), dlerror());
            return nullptr;
        }
        using Entry = const DesktopFrontEnd* (*)();
        const auto entry = reinterpret_cast<Entry>(dlsym(handle, SP_DESKTOP_FRONT_END_SYMBOL));
        const DesktopFrontEnd* frontEnd = entry ? entry() : nullptr;
        // The version is compared before the functions, since a table of another version may not
        // hold them where this one does.
        if (!frontEnd || frontEnd->interfaceVersion != DesktopFrontEnd::INTERFACE_VERSION || !frontEnd->runDesktop ||
            !frontEnd->runScreenshot) {
            error = fmt::format("{} is not the desktop front end of this program (rebuild or reinstall it)",
                                path.string());
            dlclose(handle);
            return nullptr;
        }
        return frontEnd;
    }
    error = fmt::format("the desktop front end {} is missing", MODULE_FILE);
    // Candidates a and b add " (looked for a, b)"; an empty list adds no bracket.
    for (std::size_t i = 0; i < candidates.size(); ++i)
        error += (i == 0 ? " (looked for " : ", ") + candidates[i].string();
    error += candidates.empty() ? "" : ")";
    error += "; run with --headless to play without a window";
    return nullptr;
}

}  // namespace sp
