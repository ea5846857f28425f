/*
 * Holds a table from component type names to the factories that attach them; Register fills it,
 * the first registration of a name winning, and Find serves lookups.
 */
#include "platform/assets/ComponentRegistry.h"

#include "platform/log/Log.h"

namespace sp {

ComponentRegistry& ComponentRegistry::Global() {
    static ComponentRegistry registry;
    return registry;
}

bool ComponentRegistry::Register(std::string type, Factory factory) {
    if (!factory) return false;
    if (factories_.contains(type)) {
        Log::Warning("Component type \"{}\" is registered already; the first registration stays", type);
        return false;
    }
    factories_.emplace(std::move(type), std::move(factory));
    return true;
}

// The pointer aims into the map's own element, so registering more types leaves it valid, while
// Clear ends it.
const ComponentRegistry::Factory* ComponentRegistry::Find(std::string_view type) const {
    const auto it = factories_.find(type);
    return it == factories_.end() ? nullptr : &it->second;
}

}  // namespace sp
