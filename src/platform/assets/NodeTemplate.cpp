#include "platform/assets/NodeTemplate.h"

#include "platform/assets/Resources.h"
#include "platform/log/Log.h"

#include <fmt/format.h>

#include <exception>
#include <utility>

namespace sp {

namespace {

using nlohmann::json;

// Thrown inside the parser only; Parse turns it into an error text.
struct TemplateError {
    std::string text;
};

[[noreturn]] void Fail(const std::string& where, std::string_view what) {
    throw TemplateError{fmt::format("{}: {}", where.empty() ? "root" : where, what)};
}

std::string Child(const std::string& where, std::string_view key) {
    return where.empty() ? std::string(key) : where + "." + std::string(key);
}

Vec3 ReadVec3(const json& value, const std::string& where) {
    if (!value.is_array() || value.size() != 3) Fail(where, "expected an array of 3 numbers");
    float v[3];
    for (std::size_t i = 0; i < 3; ++i) {
        if (!value[i].is_number()) Fail(where, "expected an array of 3 numbers");
        v[i] = value[i].get<float>();
    }
    return {v[0], v[1], v[2]};
}

ComponentEntry ReadComponent(const json& value, const std::string& where) {
    if (!value.is_object()) Fail(where, "expected an object");
    const auto type = value.find("type");
    if (type == value.end() || !type->is_string() || type->get_ref<const std::string&>().empty())
        Fail(Child(where, "type"), "expected the name of a component type");
    ComponentEntry entry{type->get<std::string>(), value};
    entry.fields.erase("type");
    return entry;
}

NodeEntry ReadNode(const json& value, const std::string& where, std::string defaultName) {
    if (!value.is_object()) Fail(where, "expected an object");
    NodeEntry entry;
    entry.name = std::move(defaultName);
    for (const auto& [key, field] : value.items()) {
        const std::string at = Child(where, key);
        if (key == "name") {
            if (!field.is_string()) Fail(at, "expected a text");
            entry.name = field.get<std::string>();
        } else if (key == "active") {
            if (!field.is_boolean()) Fail(at, "expected true or false");
            entry.active = field.get<bool>();
        } else if (key == "position") {
            entry.position = ReadVec3(field, at);
        } else if (key == "rotation") {
            entry.rotation = ReadVec3(field, at);
        } else if (key == "scale") {
            entry.scale = ReadVec3(field, at);
        } else if (key == "components") {
            if (!field.is_array()) Fail(at, "expected an array");
            for (std::size_t i = 0; i < field.size(); ++i)
                entry.components.push_back(ReadComponent(field[i], fmt::format("{}[{}]", at, i)));
        } else if (key == "children") {
            if (!field.is_array()) Fail(at, "expected an array");
            for (std::size_t i = 0; i < field.size(); ++i)
                entry.children.push_back(ReadNode(field[i], fmt::format("{}[{}]", at, i), "Node"));
        } else {
            Fail(at, "unknown key");
        }
    }
    return entry;
}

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
    json document;
    try {
        document = json::parse(jsonText);
    } catch (const json::parse_error& e) {
        error = fmt::format("Template {}: not valid JSON: {}", name, e.what());
        return nullptr;
    }
    try {
        const auto slash = name.find_last_of('/');
        NodeEntry root = ReadNode(document, "", slash == std::string::npos ? name : name.substr(slash + 1));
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
