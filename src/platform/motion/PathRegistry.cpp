/*
 * Turns JSON path data into shared, read-only paths kept by name. Loading runs as a chain: a
 * resource becomes text, the text a document, and the document plain structs that are checked in
 * full before the first Register call. The parsing helpers throw on bad input, and LoadDocument
 * turns that into one log line and a false result. Registering also updates the longest path and
 * the generation number, which users of the registry size and refresh by.
 */
#include "platform/motion/PathRegistry.h"

#include "platform/assets/JsonText.h"
#include "platform/assets/Resources.h"
#include "platform/log/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include <set>
#include <stdexcept>

namespace sp {

namespace {

Vec3 ReadVec3(const nlohmann::json& value, const char* what) {
    if (!value.is_array() || value.size() != 3) throw std::runtime_error(fmt::format("\"{}\" must be [x, y, z]", what));
    Vec3 v;
    float* out[] = {&v.x, &v.y, &v.z};
    for (std::size_t i = 0; i < 3; ++i) {
        // Whole numbers pass as well as fractions, so [1, 0, 2.5] is accepted and converted to
        // floats.
        if (!value[i].is_number()) throw std::runtime_error(fmt::format("\"{}\" must hold numbers", what));
        *out[i] = value[i].get<float>();
    }
    return v;
}

struct ParsedPath {
    std::string name;
    std::vector<WayPoint> points;
};

std::vector<ParsedPath> ParsePaths(const nlohmann::json& root) {
    if (!root.is_object() || !root.contains("paths") || !root["paths"].is_array())
        throw std::runtime_error("expected an object with a \"paths\" array");
    std::vector<ParsedPath> parsed;
    // Catches repeats within one document only; a name registered earlier is not an error and has
    // its path replaced.
    std::set<std::string, std::less<>> seen;
    for (const auto& entry : root["paths"]) {
        if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string())
            throw std::runtime_error("every path needs a \"name\"");
        ParsedPath path{entry["name"].get<std::string>(), {}};
        if (path.name.empty()) throw std::runtime_error("a path name is empty");
        if (!seen.insert(path.name).second) throw std::runtime_error(fmt::format("path {} appears twice", path.name));
        // An empty point list is refused here, while an empty "paths" array passes: it registers
        // nothing and still loads as true.
        if (!entry.contains("points") || !entry["points"].is_array() || entry["points"].empty())
            throw std::runtime_error(fmt::format("path {} has no points", path.name));
        for (const auto& point : entry["points"]) {
            if (!point.is_object() || !point.contains("p"))
                throw std::runtime_error(fmt::format("a point of path {} has no \"p\"", path.name));
            WayPoint wp;
            wp.position = ReadVec3(point["p"], "p");
            if (point.contains("r")) wp.rotation = Quat::Euler(ReadVec3(point["r"], "r"));
            path.points.push_back(wp);
        }
        parsed.push_back(std::move(path));
    }
    return parsed;
}

}  // namespace

PathRegistry& PathRegistry::Get() {
    static PathRegistry registry;
    return registry;
}

std::shared_ptr<const Path> PathRegistry::Register(std::string name, std::vector<WayPoint> points) {
    // The name is copied here because it is needed again as the map key, where it is moved.
    auto path = std::make_shared<const Path>(name, std::move(points));
    // Only ever raised here: replacing a path of 40 points with one of 5 leaves the value at 40
    // until Clear.
    longestPath_ = std::max(longestPath_, path->Count());
    paths_[std::move(name)] = path;
    ++generation_;
    return path;
}

bool PathRegistry::LoadJson(std::string_view text, std::string_view source) {
    std::string error;
    const auto document = ParseJsonText(text, error);
    if (!document) {
        Log::Error("Path file {} is invalid: {}", source, "not valid JSON: " + error);
        return false;
    }
    return LoadDocument(*document, source);
}

bool PathRegistry::LoadDocument(const nlohmann::json& document, std::string_view source) {
    std::vector<ParsedPath> parsed;
    try {
        parsed = ParsePaths(document);
    } catch (const std::exception& e) {
        Log::Error("Path file {} is invalid: {}", source, e.what());
        return false;
    }
    // Nothing can be rejected for its content any more. Each path raises the generation by itself,
    // so a file of three adds three.
    for (auto& path : parsed) Register(std::move(path.name), std::move(path.points));
    return true;
}

bool PathRegistry::LoadResource(std::string_view relativePath) {
    const auto text = Resources::ReadText(relativePath);
    if (!text) {
        Log::Error("Path file {} not found", relativePath);
        return false;
    }
    return LoadJson(*text, relativePath);
}

std::shared_ptr<const Path> PathRegistry::Find(std::string_view name) const {
    // The map's transparent comparator lets a string_view be looked up without building a string.
    const auto it = paths_.find(name);
    if (it == paths_.end()) {
        Log::Error("Path not found: {}", name);
        return nullptr;
    }
    return it->second;
}

std::vector<std::string> PathRegistry::Names() const {
    std::vector<std::string> names;
    names.reserve(paths_.size());
    // The map keeps its keys sorted, so the names come out in that order, not in order of
    // registration.
    for (const auto& [name, path] : paths_) names.push_back(name);
    return names;
}

}  // namespace sp
