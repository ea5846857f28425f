#include "platform/store/SavePaths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace sp {

namespace {
std::filesystem::path HomeDirectory() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
    // No HOME (a service or a stripped environment): ask the password database.
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
        return entry->pw_dir;
    }
    return std::filesystem::current_path();
}
}  // namespace

std::filesystem::path DefaultSavePath() {
    std::filesystem::path dataHome;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') dataHome = xdg;
    // Relative values are invalid by the XDG rules and are ignored.
    if (dataHome.empty() || !dataHome.is_absolute()) dataHome = HomeDirectory() / ".local" / "share";
    return dataHome / "splashpark" / "save.db";
}

}  // namespace sp
