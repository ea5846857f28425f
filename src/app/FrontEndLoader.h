#pragma once

#include "app/DesktopFrontEnd.h"

#include <filesystem>
#include <string>
#include <vector>

namespace sp {

// Finds and opens the desktop module beside the program: in the program's own folder (a build
// tree) or in ../lib/splashpark (installed). Only the program's own location is used, never a
// path from the command line or the environment.
class FrontEndLoader {
public:
    static constexpr const char* MODULE_FILE = "splashpark-desktop.so";

    // Where the module may be, in the order tried, for a program at `executable`.
    static std::vector<std::filesystem::path> Candidates(const std::filesystem::path& executable);

    // The front end of the first candidate that exists; nullptr with `error` naming the file and
    // what is wrong with it. A module once opened stays loaded for the life of the process.
    static const DesktopFrontEnd* Load(const std::vector<std::filesystem::path>& candidates, std::string& error);
};

}  // namespace sp
