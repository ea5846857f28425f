/*
 * Opens the given save file, or the default one, as a SQLite store, and turns a failure into a
 * line on err and a null result.
 */
#include "app/SaveLocation.h"

#include "platform/store/SavePaths.h"
#include "platform/store/SqliteStore.h"

namespace sp {

std::unique_ptr<KeyValueStore> OpenSaveStore(const std::optional<std::filesystem::path>& path, std::ostream& err) {
    std::string error;
    SqliteStore::OpenFailure failure = SqliteStore::OpenFailure::None;
    // The argument of value_or is evaluated first, so DefaultSavePath runs even when a path is
    // given.
    const auto file = path.value_or(DefaultSavePath());
    auto store = SqliteStore::Open(file, &error, &failure);
    if (!store) {
        if (failure == SqliteStore::OpenFailure::InUse) {
            err << "splashpark: the save " << file.string() << " is in use by another running game\n";
        } else {
            err << "splashpark: " << error << "\n";
        }
        return nullptr;
    }
    return store;
}

}  // namespace sp
