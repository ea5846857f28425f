#pragma once

#include "platform/assets/ComponentRegistry.h"
#include "platform/math/Vec3.h"
#include "platform/scene/Node.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sp {

// One component entry of a template: its registered type name and its other fields.
struct ComponentEntry {
    std::string type;
    nlohmann::json fields;
};

// One node of a template, as written in the file.
struct NodeEntry {
    std::string name;
    bool active = true;
    Vec3 position;
    Vec3 rotation;  // Euler angles in degrees
    Vec3 scale = Vec3::One();
    std::vector<ComponentEntry> components;
    std::vector<NodeEntry> children;
};

// A parsed scene-object template (a JSON node tree), shared and never changed once loaded.
//
// File format:
//   {"name": "Ring", "active": true, "position": [x, y, z], "rotation": [ex, ey, ez],
//    "scale": [sx, sy, sz], "components": [{"type": "RegisteredName", ...fields}],
//    "children": [ ...nodes of the same shape... ]}
// Every key is optional; the root's name defaults to the template's file name, other nodes' to
// "Node". Unknown keys and wrongly typed values make the whole file invalid, so a typo cannot
// silently drop part of an object.
class NodeTemplate {
public:
    // `name` identifies the template in log lines. Nothing (and `error` set) when the text is not
    // a valid template.
    static std::shared_ptr<const NodeTemplate> Parse(std::string_view jsonText, std::string name,
                                                     std::string& error);
    // Reads "<assetPath>.json" below the resources folder. Nothing when the file is missing or
    // not a valid template (the reason for an invalid file is logged at error level).
    static std::shared_ptr<const NodeTemplate> Load(std::string_view assetPath);

    const std::string& Name() const { return name_; }
    const NodeEntry& Root() const { return root_; }

    // Builds a detached node tree. The whole tree exists before any component is attached, so a
    // component's Awake can find the nodes below it. A component type the registry does not know
    // is logged at error level and skipped; the node is built without it.
    std::unique_ptr<Node> Instantiate() const { return Instantiate(ComponentRegistry::Global()); }
    std::unique_ptr<Node> Instantiate(const ComponentRegistry& registry) const;

private:
    NodeTemplate(std::string name, NodeEntry root) : name_(std::move(name)), root_(std::move(root)) {}

    std::string name_;
    NodeEntry root_;
};

}  // namespace sp
