#include "platform/device/UserDirs.h"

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

std::filesystem::path UserBaseDir(const char* xdgVariable, const std::filesystem::path& homeRelative) {
    std::filesystem::path base;
    if (const char* xdg = std::getenv(xdgVariable); xdg != nullptr && *xdg != '\0') base = xdg;
    // Relative values are invalid by the XDG rules and are ignored.
    if (base.empty() || !base.is_absolute()) base = HomeDirectory() / homeRelative;
    return base;
}

}  // namespace sp
