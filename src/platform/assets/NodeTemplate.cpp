#include "platform/assets/NodeTemplate.h"

#include "platform/assets/JsonText.h"
#include "platform/assets/Resources.h"
#include "platform/log/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <map>
#include <utility>

namespace sp {

namespace {

using nlohmann::json;

// Thrown inside the parser only; Parse turns it into an error text.
struct TemplateError {
    std::string text;
};

// Where a value sits in the file ("children[2].components[0].type"), for error texts. It is put
// into words only when an error needs it: reading a large file builds no text at all.
class Where {
public:
    Where() = default;
    Where(const Where& parent, std::string_view key) : parent_(&parent), key_(key), kind_(Kind::Key) {}
    Where(const Where& parent, std::size_t index) : parent_(&parent), index_(index), kind_(Kind::Index) {}
    // An override's path below a part: at["path"].
    static Where Quoted(const Where& parent, std::string_view path) {
        Where quoted(parent, path);
        quoted.kind_ = Kind::Quoted;
        return quoted;
    }

    std::string Text() const {
        if (!parent_) return "";
        const std::string above = parent_->Text();
        switch (kind_) {
            case Kind::Key: return above.empty() ? std::string(key_) : above + "." + std::string(key_);
            case Kind::Index: return fmt::format("{}[{}]", above, index_);
            case Kind::Quoted: return fmt::format("{}[\"{}\"]", above, key_);
        }
        return above;
    }

private:
    enum class Kind { Key, Index, Quoted };
    const Where* parent_ = nullptr;
    std::string_view key_;
    std::size_t index_ = 0;
    Kind kind_ = Kind::Key;
};

[[noreturn]] void Fail(const Where& where, std::string_view what) {
    const std::string text = where.Text();
    throw TemplateError{fmt::format("{}: {}", text.empty() ? "root" : text, what)};
}

Vec3 ReadVec3(const json& value, const Where& where) {
    if (!value.is_array() || value.size() != 3) Fail(where, "expected an array of 3 numbers");
    float v[3];
    for (std::size_t i = 0; i < 3; ++i) {
        if (!value[i].is_number()) Fail(where, "expected an array of 3 numbers");
        v[i] = value[i].get<float>();
    }
    return {v[0], v[1], v[2]};
}

// The document is read only once, so its fields are moved into the entry instead of copied.
ComponentEntry ReadComponent(json& value, const Where& where) {
    if (!value.is_object()) Fail(where, "expected an object");
    const auto type = value.find("type");
    if (type == value.end() || !type->is_string() || type->get_ref<const std::string&>().empty())
        Fail(Where(where, "type"), "expected the name of a component type");
    std::string typeName = type->get<std::string>();
    ComponentEntry entry{std::move(typeName), std::move(value)};
    entry.fields.erase("type");
    return entry;
}

// Reads a key that both a node and an override may set; false for any other key.
bool ReadTransformKey(NodeEntry& entry, const std::string& key, const json& field, const Where& at) {
    if (key == "active") {
        if (!field.is_boolean()) Fail(at, "expected true or false");
        entry.active = field.get<bool>();
    } else if (key == "position") {
        entry.position = ReadVec3(field, at);
    } else if (key == "rotation") {
        entry.rotation = ReadVec3(field, at);
    } else if (key == "scale") {
        entry.scale = ReadVec3(field, at);
    } else {
        return false;
    }
    return true;
}

int Height(const NodeEntry& entry) {
    int below = 0;
    for (const auto& child : entry.children) below = std::max(below, Height(child));
    return below + 1;
}

// The node at a "/"-separated path of child names below `root`; "." is the root itself.
NodeEntry* FindEntry(NodeEntry& root, const std::string& path) {
    if (path == ".") return &root;
    NodeEntry* node = &root;
    std::size_t begin = 0;
    while (node) {
        const auto end = path.find('/', begin);
        const std::string name = path.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
        NodeEntry* next = nullptr;
        for (auto& child : node->children)
            if (child.name == name) {
                next = &child;
                break;
            }
        node = next;
        if (end == std::string::npos) break;
        begin = end + 1;
    }
    return node;
}

void ApplyOverride(NodeEntry& node, const json& changes, const Where& where) {
    if (!changes.is_object()) Fail(where, "expected an object of changes");
    for (const auto& [key, value] : changes.items()) {
        const Where at(where, key);
        if (ReadTransformKey(node, key, value, at)) continue;
        const auto component = std::find_if(node.components.begin(), node.components.end(),
                                            [&](const ComponentEntry& c) { return c.type == key; });
        if (component == node.components.end()) Fail(at, fmt::format("no component \"{}\" on this node", key));
        if (!value.is_object()) Fail(at, "expected an object of fields");
        if (value.contains("type")) Fail(Where(at, "type"), "the type of a component cannot be changed");
        component->fields.merge_patch(value);
    }
}

// Reads one template file and the parts it names. The chain holds the templates being read,
// outermost first, so a part that leads back to one of them is caught.
class TemplateReader {
public:
    NodeEntry ReadFile(json& document, const std::string& name) {
        chain_.push_back(name);
        const auto slash = name.find_last_of('/');
        NodeEntry root = ReadNode(document, Where{}, slash == std::string::npos ? name : name.substr(slash + 1), 1);
        chain_.pop_back();
        return root;
    }

private:
    struct ExpandedPart {
        NodeEntry root;
        int height = 0;
    };

    NodeEntry ReadNode(json& value, const Where& where, std::string defaultName, int depth) {
        if (!value.is_object()) Fail(where, "expected an object");
        if (depth > kMaxTemplateDepth) Fail(where, fmt::format("nodes nest deeper than {} levels", kMaxTemplateDepth));
        if (value.contains("part")) return ReadPartUse(value, where, depth);
        NodeEntry entry;
        entry.name = std::move(defaultName);
        for (auto& [key, field] : value.items()) {
            const Where at(where, key);
            if (ReadTransformKey(entry, key, field, at)) continue;
            if (key == "name") {
                if (!field.is_string()) Fail(at, "expected a text");
                entry.name = field.get<std::string>();
            } else if (key == "components") {
                if (!field.is_array()) Fail(at, "expected an array");
                for (std::size_t i = 0; i < field.size(); ++i)
                    entry.components.push_back(ReadComponent(field[i], Where(at, i)));
            } else if (key == "children") {
                ReadChildren(field, at, depth + 1, entry);
            } else {
                Fail(at, "unknown key");
            }
        }
        return entry;
    }

    void ReadChildren(json& field, const Where& at, int depth, NodeEntry& parent) {
        if (!field.is_array()) Fail(at, "expected an array");
        for (std::size_t i = 0; i < field.size(); ++i)
            parent.children.push_back(ReadNode(field[i], Where(at, i), "Node", depth));
    }

    NodeEntry ReadPartUse(json& value, const Where& where, int depth) {
        const auto& partName = value.at("part");
        const Where partAt(where, "part");
        if (!partName.is_string() || partName.get_ref<const std::string&>().empty())
            Fail(partAt, "expected the path of a template file");
        const ExpandedPart& part = Expand(partName.get<std::string>(), partAt);
        if (depth - 1 + part.height > kMaxTemplateDepth)
            Fail(partAt, fmt::format("nodes nest deeper than {} levels", kMaxTemplateDepth));
        NodeEntry entry = part.root;
        for (auto& [key, field] : value.items()) {
            const Where at(where, key);
            if (key == "part" || ReadTransformKey(entry, key, field, at)) continue;
            if (key == "name") {
                if (!field.is_string()) Fail(at, "expected a text");
                entry.name = field.get<std::string>();
            } else if (key == "overrides") {
                if (!field.is_object()) Fail(at, "expected an object of paths");
                for (const auto& [path, changes] : field.items()) {
                    const Where pathAt = Where::Quoted(at, path);
                    NodeEntry* target = FindEntry(entry, path);
                    if (!target) Fail(pathAt, "the part has no node at this path");
                    ApplyOverride(*target, changes, pathAt);
                }
            } else if (key == "children") {
                ReadChildren(field, at, depth + 1, entry);
            } else {
                Fail(at, "unknown key for a part");
            }
        }
        return entry;
    }

    const ExpandedPart& Expand(const std::string& name, const Where& where) {
        if (const auto known = parts_.find(name); known != parts_.end()) return known->second;
        if (std::find(chain_.begin(), chain_.end(), name) != chain_.end()) {
            std::string cycle;
            for (const auto& link : chain_) cycle += link + " -> ";
            Fail(where, "part cycle: " + cycle + name);
        }
        const auto text = Resources::ReadText(name + ".json");
        if (!text) Fail(where, fmt::format("part {} not found (no file {}.json)", name, name));
        std::string error;
        auto document = ParseJsonText(*text, error);
        if (!document) Fail(where, fmt::format("part {}: not valid JSON: {}", name, error));
        try {
            NodeEntry root = ReadFile(*document, name);
            const int height = Height(root);
            return parts_.emplace(name, ExpandedPart{std::move(root), height}).first->second;
        } catch (const TemplateError& e) {
            Fail(where, fmt::format("in part {}: {}", name, e.text));
        }
    }

    std::vector<std::string> chain_;
    std::map<std::string, ExpandedPart, std::less<>> parts_;
};

std::unique_ptr<Node> BuildTree(const NodeEntry& entry) {
    auto node = std::make_unique<Node>(entry.name);
    node->SetActive(entry.active);
    node->SetLocalPosition(entry.position);
    node->SetLocalEulerAngles(entry.rotation);
    node->SetLocalScale(entry.scale);
    for (const auto& child : entry.children) node->AdoptChild(BuildTree(child));
    return node;
}

void AttachComponents(const NodeTemplate& tmpl, const ComponentRegistry& registry, const NodeEntry& entry,
                      Node& node) {
    for (const auto& component : entry.components) {
        const auto* factory = registry.Find(component.type);
        if (!factory) {
            Log::Error("Template {}: unknown component type \"{}\" on node \"{}\" skipped", tmpl.Name(),
                       component.type, node.Path());
            continue;
        }
        try {
            if (!(*factory)(node, component.fields))
                Log::Error("Template {}: component \"{}\" on node \"{}\" could not be made from its fields",
                           tmpl.Name(), component.type, node.Path());
        } catch (const std::exception& e) {
            Log::Error("Template {}: component \"{}\" on node \"{}\" failed: {}", tmpl.Name(), component.type,
                       node.Path(), e.what());
        }
    }
    for (std::size_t i = 0; i < entry.children.size(); ++i)
        AttachComponents(tmpl, registry, entry.children[i], *node.Child(i));
}

}  // namespace

std::shared_ptr<const NodeTemplate> NodeTemplate::Parse(std::string_view jsonText, std::string name,
                                                         std::string& error) {
    auto document = ParseJsonText(jsonText, error);
    if (!document) {
        error = fmt::format("Template {}: not valid JSON: {}", name, error);
        return nullptr;
    }
    return FromDocument(std::move(*document), std::move(name), error);
}

std::shared_ptr<const NodeTemplate> NodeTemplate::FromDocument(nlohmann::json document, std::string name,
                                                               std::string& error) {
    try {
        NodeEntry root = TemplateReader{}.ReadFile(document, name);
        return std::shared_ptr<const NodeTemplate>(new NodeTemplate(std::move(name), std::move(root)));
    } catch (const TemplateError& e) {
        error = fmt::format("Template {}: {}", name, e.text);
        return nullptr;
    }
}

std::shared_ptr<const NodeTemplate> NodeTemplate::Load(std::string_view assetPath) {
    const auto text = Resources::ReadText(std::string(assetPath) + ".json");
    if (!text) return nullptr;
    std::string error;
    auto parsed = Parse(*text, std::string(assetPath), error);
    if (!parsed) Log::Error(error);
    return parsed;
}

std::unique_ptr<Node> NodeTemplate::Instantiate(const ComponentRegistry& registry) const {
    auto root = BuildTree(root_);
    AttachComponents(*this, registry, root_, *root);
    return root;
}

}  // namespace sp
