/*
 * Turns template text into a shared, constant tree of entries and builds live nodes from it. Load
 * reads the file and hands the text to Parse, which leaves the reading to TemplateReader and wraps
 * its result. Instantiate walks the entries twice, first to make the nodes and then to attach
 * components, and the second walk pairs entries with nodes by child index.
 */
#include "platform/assets/NodeTemplate.h"

#include "platform/assets/Resources.h"
#include "platform/assets/TemplateReader.h"
#include "platform/log/Log.h"

#include <fmt/format.h>

#include <exception>
#include <utility>

namespace sp {

namespace {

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
        // A null result and a standard exception both end in a log line, and the loop goes on, so
        // a bad entry costs its own component and not the rest of the tree.
        try {
            if (!(*factory)(node, component.fields))
                Log::Error("Template {}: component \"{}\" on node \"{}\" could not be made from its fields",
                           tmpl.Name(), component.type, node.Path());
        } catch (const std::exception& e) {
            Log::Error("Template {}: component \"{}\" on node \"{}\" failed: {}", tmpl.Name(), component.type,
                       node.Path(), e.what());
        }
    }
    // BuildTree adopted the children in entry order, so child i belongs to entry i. The bound is
    // the entry count: a child that a factory appends is not visited, but a factory that removed
    // or reordered children would break the pairing.
    for (std::size_t i = 0; i < entry.children.size(); ++i)
        AttachComponents(tmpl, registry, entry.children[i], *node.Child(i));
}

}  // namespace

std::shared_ptr<const NodeTemplate> NodeTemplate::Parse(std::string_view jsonText, std::string name,
                                                         std::string& error, std::string_view otherFormatKey) {
    auto root = TemplateReader{}.Read(jsonText, name, error, otherFormatKey);
    if (!root) {
        // An error left empty marks a file of the other format, so it must stay empty and get no
        // prefix.
        if (!error.empty()) error = fmt::format("Template {}: {}", name, error);
        return nullptr;
    }
    // The constructor is private, which rules out std::make_shared.
    return std::shared_ptr<const NodeTemplate>(new NodeTemplate(std::move(name), std::move(*root)));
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
