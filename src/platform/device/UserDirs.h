#pragma once

#include <filesystem>

namespace sp {

// The user's base folder named by an XDG variable (XDG_DATA_HOME, XDG_CONFIG_HOME, ...), or
// HOME/`homeRelative` when the variable is unset, empty or not absolute.
std::filesystem::path UserBaseDir(const char* xdgVariable, const std::filesystem::path& homeRelative);

}  // namespace sp
