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
    bool operator==(const ComponentEntry&) const = default;
};

// One node of a template, as written in the file or, for a part, as the part expands.
struct NodeEntry {
    std::string name;
    bool active = true;
    Vec3 position;
    Vec3 rotation;  // Euler angles in degrees
    Vec3 scale = Vec3::One();
    std::vector<ComponentEntry> components;
    std::vector<NodeEntry> children;
    bool operator==(const NodeEntry&) const = default;
};

// Nodes of a template, parts expanded, never nest deeper than this.
inline constexpr int kMaxTemplateDepth = 64;

// A parsed scene-object template (a JSON node tree), shared and never changed once loaded.
//
// File format:
//   {"name": "Ring", "active": true, "position": [x, y, z], "rotation": [ex, ey, ez],
//    "scale": [sx, sy, sz], "components": [{"type": "RegisteredName", ...fields}],
//    "children": [ ...nodes of the same shape... ]}
// Every key is optional; the root's name defaults to the template's file name, other nodes' to
// "Node". Unknown keys and wrongly typed values make the whole file invalid, so a typo cannot
// silently drop part of an object.
//
// Parts: a node written as
//   {"part": "ui/Parts/UpgradeButton", "name": "BtnLiftSpeed", "active": ..., "position": ...,
//    "overrides": {".": {"Image": {"sprite": "UI/btn_blue"}}, "icon": {"Image": {...}}}}
// is the whole tree of that template file (path below the resources folder, without ".json").
// Its "name" (default: the part's own root name) and transform keys replace the part root's.
// "overrides" maps a path below the part's root ("." is the root itself, "exp/exp_fill" a
// grandchild) to the changes for that node: "active", "position", "rotation" and "scale" replace
// the node's own, any other key names a component type on that node whose fields are merged into
// it (a JSON merge patch: a null removes a field). "children" adds nodes after the part's own.
// Parts nest; a part that names itself, directly or through others, is refused with the chain of
// names.
class NodeTemplate {
public:
    // `name` identifies the template in log lines and in part cycles. Nothing (and `error` set)
    // when the text is not a valid template or a part it names is missing or invalid. A caller
    // whose folder also holds files of another kind names their root key as `otherFormatKey`: such
    // a file gives nothing and leaves `error` empty.
    static std::shared_ptr<const NodeTemplate> Parse(std::string_view jsonText, std::string name,
                                                     std::string& error, std::string_view otherFormatKey = {});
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
