#pragma once

#include "platform/scene/Node.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace sp {

// Maps the component type names used in templates to the code that attaches them. Engine and game
// components register themselves; this layer registers none of the game's.
class ComponentRegistry {
public:
    // Attaches a component to the node, configured from the template entry's other fields; returns
    // it, or nullptr when the fields do not describe a usable component.
    using Factory = std::function<Component*(Node& node, const nlohmann::json& fields)>;

    // The registry templates use unless told otherwise.
    static ComponentRegistry& Global();

    // False (and the first factory kept) when the name is taken already.
    bool Register(std::string type, Factory factory);
    // For components that take no fields.
    template <typename T>
    bool RegisterType(std::string type) {
        return Register(std::move(type), [](Node& node, const nlohmann::json&) -> Component* {
            return node.AddComponent<T>();
        });
    }
    const Factory* Find(std::string_view type) const;
    bool Contains(std::string_view type) const { return Find(type) != nullptr; }
    // Forgets every type (tests start each process-like run with none).
    void Clear() { factories_.clear(); }

private:
    std::map<std::string, Factory, std::less<>> factories_;
};

}  // namespace sp
