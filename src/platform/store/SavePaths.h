#pragma once

#include <filesystem>

namespace sp {

// Where the save lives when no --save PATH is given: $XDG_DATA_HOME/splashpark/save.db, or
// ~/.local/share/splashpark/save.db when XDG_DATA_HOME is unset, empty or not absolute.
std::filesystem::path DefaultSavePath();

}  // namespace sp
