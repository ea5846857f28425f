#include "app/SaveLocation.h"

#include "platform/store/SavePaths.h"
#include "platform/store/SqliteStore.h"

namespace sp {

std::unique_ptr<KeyValueStore> OpenSaveStore(const std::optional<std::filesystem::path>& path, std::ostream& err) {
    std::string error;
    auto store = SqliteStore::Open(path.value_or(DefaultSavePath()), &error);
    if (!store) {
        err << "splashpark: " << error << "\n";
        return nullptr;
    }
    return store;
}

}  // namespace sp
