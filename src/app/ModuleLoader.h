#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sp {

// Finds and opens a module of the program, a shared object built beside it that brings libraries
// only some runs need: in the program's own folder (a build tree) or in ../lib/splashpark
// (installed). Only the program's own location is used, never a path from the command line or the
// environment. A module once opened stays loaded for the life of the process.
class ModuleLoader {
public:
    // Where the module `file` may be, in the order tried, for a program at `executable`.
    static std::vector<std::filesystem::path> Candidates(const std::filesystem::path& executable, std::string_view file);
    // The same for the running program.
    static std::vector<std::filesystem::path> Candidates(std::string_view file);

    // Opens the first candidate that exists and returns what its entry function `symbol` (taking
    // nothing, returning a pointer) hands over, if `fits` accepts it. Otherwise nullptr, with
    // `error` naming the file and what is wrong; `what` names the module in words ("the desktop
    // front end").
    static const void* Open(const std::vector<std::filesystem::path>& candidates, const char* symbol,
                            std::string_view what, const std::function<bool(const void*)>& fits, std::string& error);
};

}  // namespace sp
