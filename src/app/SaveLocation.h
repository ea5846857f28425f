#pragma once

#include "platform/store/KeyValueStore.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>

namespace sp {

// Opens the save store at the given path, or at the default location, and holds it for this run
// alone. On failure (also when another game runs on it) writes one line on `err` and returns
// nullptr.
std::unique_ptr<KeyValueStore> OpenSaveStore(const std::optional<std::filesystem::path>& path, std::ostream& err);

}  // namespace sp
