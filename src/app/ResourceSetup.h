#pragma once

#include <filesystem>
#include <optional>
#include <ostream>

namespace sp {

// Finds the resources folder (the one named on the command line, else the one installed next to
// the program, else the source tree's) and makes it the root of every asset load. On failure
// writes one line on `err` and returns false.
bool SetUpResources(const std::optional<std::filesystem::path>& explicitDir, std::ostream& err);

}  // namespace sp
