#include "app/TemplateCommand.h"

#include "platform/assets/NodeTemplate.h"
#include "platform/assets/Resources.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <ostream>

namespace sp {

namespace {

using Json = nlohmann::ordered_json;

Json Vec3Json(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }

Json NodeJson(const NodeEntry& entry, const std::string& path) {
    Json node;
    node["path"] = path;
    node["name"] = entry.name;
    node["active"] = entry.active;
    if (entry.position != Vec3{}) node["position"] = Vec3Json(entry.position);
    if (entry.rotation != Vec3{}) node["rotation"] = Vec3Json(entry.rotation);
    if (entry.scale != Vec3::One()) node["scale"] = Vec3Json(entry.scale);
    Json components = Json::array();
    for (const auto& component : entry.components) {
        Json fields;
        fields["type"] = component.type;
        // The two json flavours do not convert into each other; the text form is a faithful bridge.
        for (const auto& [key, value] : component.fields.items()) fields[key] = Json::parse(value.dump());
        components.push_back(std::move(fields));
    }
    node["components"] = std::move(components);
    Json children = Json::array();
    for (const auto& child : entry.children)
        children.push_back(NodeJson(child, path.empty() ? child.name : path + "/" + child.name));
    node["children"] = std::move(children);
    return node;
}

// The asset path of NAME: as given when such a file exists, else a window template in ui/.
std::optional<std::string> FindTemplate(std::string name) {
    if (name.size() > 5 && name.ends_with(".json")) name.resize(name.size() - 5);
    for (const std::string& candidate : {name, "ui/" + name}) {
        const auto path = Resources::Resolve(candidate + ".json");
        std::error_code ec;
        if (path && std::filesystem::is_regular_file(*path, ec)) return candidate;
    }
    return std::nullopt;
}

}  // namespace

int RunTemplateCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 2 || args[0] != "show") {
        err << "splashpark: usage: splashpark template show NAME [--resources DIR]\n";
        return 2;
    }
    const auto assetPath = FindTemplate(args[1]);
    if (!assetPath) {
        err << "splashpark: no template " << args[1] << " under " << Resources::Root().string() << "\n";
        return 1;
    }
    // An invalid template is logged by the loader, with the reason, as the game logs it.
    const auto tmpl = NodeTemplate::Load(*assetPath);
    if (!tmpl) return 1;
    out << NodeJson(tmpl->Root(), "").dump(1) << "\n";
    return 0;
}

}  // namespace sp
