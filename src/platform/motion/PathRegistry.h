#pragma once

#include "platform/motion/Path.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sp {

// The named paths movers follow. Paths come from data files or from code; a path handed out stays
// valid for whoever holds it even when the registry is cleared or the name is registered again.
//
// File format:
//   {"paths": [{"name": "Queue0",
//               "points": [{"p": [x, y, z], "r": [ex, ey, ez]}, ...]}, ...]}
// "p" is the world position; "r" (optional, default 0) the Euler angles in degrees. A path needs a
// name and at least one point. A file with any error registers nothing.
class PathRegistry {
public:
    static PathRegistry& Get();

    // Adds or replaces the path of that name.
    std::shared_ptr<const Path> Register(std::string name, std::vector<WayPoint> points);
    // Registers every path of a file's text; `source` names it in log lines. False when invalid.
    bool LoadJson(std::string_view text, std::string_view source = "paths");
    // The same from a document already parsed.
    bool LoadDocument(const nlohmann::json& document, std::string_view source);
    // Reads a path file below the resources folder.
    bool LoadResource(std::string_view relativePath);

    // The path of that name; nothing, and an error logged, when there is none.
    std::shared_ptr<const Path> Find(std::string_view name) const;
    bool Contains(std::string_view name) const { return paths_.find(name) != paths_.end(); }
    std::vector<std::string> Names() const;
    std::size_t Count() const { return paths_.size(); }
    // The most way points any path registered since the last Clear has had: movers size their
    // route storage by it once, so changing paths later never grows it.
    int LongestPath() const { return longestPath_; }
    // Changes whenever a path is registered or the registry cleared: whoever keeps paths it looked
    // up looks them up again when this differs from what it saw.
    std::uint64_t Generation() const { return generation_; }
    void Clear() {
        paths_.clear();
        longestPath_ = 0;
        ++generation_;
    }

private:
    std::map<std::string, std::shared_ptr<const Path>, std::less<>> paths_;
    int longestPath_ = 0;
    std::uint64_t generation_ = 0;
};

}  // namespace sp
