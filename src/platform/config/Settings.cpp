/*
 * Holds the program's settings as one JSON object in memory and reads them by dotted key. Load
 * fills that object from the defaults with the user's values merged on top, and Store writes
 * changes to the user's file before applying them in memory. The typed readers share one lookup
 * and give the caller's fallback when it finds nothing or the wrong type. Before Load the object
 * is empty, so lookups give fallbacks.
 */
#include "platform/config/Settings.h"

#include "platform/device/UserDirs.h"
#include "platform/log/Log.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace sp {

namespace {

nlohmann::json& Values() {
    static nlohmann::json values = nlohmann::json::object();
    return values;
}

// The flag only silences the warning for a file that cannot be opened; malformed text and a root
// that is not an object are logged either way. Parse errors are caught here, so callers see just
// an empty result.
std::optional<nlohmann::json> ReadObject(const std::filesystem::path& path, bool missingIsFine) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (!missingIsFine) Log::Warning("settings: cannot read {}", path.string());
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    try {
        nlohmann::json parsed = nlohmann::json::parse(text.str());
        if (!parsed.is_object()) {
            Log::Warning("settings: {} is not a JSON object; its values are ignored", path.string());
            return std::nullopt;
        }
        return parsed;
    } catch (const nlohmann::json::exception& error) {
        Log::Warning("settings: {} is not valid JSON ({}); its values are ignored", path.string(), error.what());
        return std::nullopt;
    }
}

// Walks one object level per dotted part: "ads.rewarded_unit" finds "ads", moves start to 4, then
// finds "rewarded_unit" and returns it. A part that is missing, or a value that is not an object
// midway, ends the walk with nullptr. The pointer refers into the shared values, so it must not be
// kept across Load, Store or Reset.
const nlohmann::json* Find(std::string_view key) {
    const nlohmann::json* node = &Values();
    std::size_t start = 0;
    while (start <= key.size()) {
        const std::size_t dot = key.find('.', start);
        const std::string part(key.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (!node->is_object()) return nullptr;
        const auto found = node->find(part);
        if (found == node->end()) return nullptr;
        node = &*found;
        if (dot == std::string_view::npos) return node;
        start = dot + 1;
    }
    return nullptr;
}

void WrongType(std::string_view key, std::string_view wanted) {
    Log::Warning("settings: {} should be {}; the default is used", key, wanted);
}

}  // namespace

std::filesystem::path Settings::UserFile() {
    return UserBaseDir("XDG_CONFIG_HOME", ".config") / "splashpark" / "settings.json";
}

bool Settings::Load(const std::filesystem::path& defaults, const std::optional<std::filesystem::path>& user) {
    std::optional<nlohmann::json> merged = ReadObject(defaults, false);
    const bool haveDefaults = merged.has_value();
    if (!merged) merged = nlohmann::json::object();
    if (user && std::filesystem::exists(*user)) {
        if (auto own = ReadObject(*user, true)) {
            // Nested objects merge member by member: defaults {"ads":{"a":1,"b":2}} with a user's
            // {"ads":{"b":3}} give a = 1, b = 3. A null in the user's file removes the default.
            merged->merge_patch(*own);
            Log::Info("settings: {} read", user->string());
        }
    }
    Values() = std::move(*merged);
    return haveDefaults;
}

bool Settings::Store(const std::filesystem::path& user, const nlohmann::json& patch) {
    nlohmann::json own = nlohmann::json::object();
    if (std::filesystem::exists(user)) {
        auto read = ReadObject(user, false);
        if (!read) {
            Log::Warning("settings: {} is kept as it is; nothing is remembered in it", user.string());
            return false;
        }
        own = std::move(*read);
    }
    own.merge_patch(patch);
    std::error_code ec;
    // The error is not checked here; if the folder cannot be made, opening the temporary file
    // fails and is reported below.
    std::filesystem::create_directories(user.parent_path(), ec);
    // Kept beside the real file, so the rename stays within one folder.
    const auto temporary = std::filesystem::path(user).concat(".new");
    {
        // The inner block closes the stream before the file is renamed.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << own.dump(2) << "\n";
        if (!out.flush()) {
            Log::Warning("settings: cannot write {}", temporary.string());
            return false;
        }
    }
    std::filesystem::rename(temporary, user, ec);
    if (ec) {
        Log::Warning("settings: cannot replace {} ({})", user.string(), ec.message());
        std::filesystem::remove(temporary, ec);
        return false;
    }
    // Memory changes only once the file is in place, so a failed Store leaves the values in use as
    // they were.
    Values().merge_patch(patch);
    return true;
}

void Settings::Reset() { Values() = nlohmann::json::object(); }

std::string Settings::Text(std::string_view key, std::string_view fallback) {
    const nlohmann::json* value = Find(key);
    if (!value) return std::string(fallback);
    if (!value->is_string()) {
        WrongType(key, "a text");
        return std::string(fallback);
    }
    return value->get<std::string>();
}

bool Settings::Switch(std::string_view key, bool fallback) {
    const nlohmann::json* value = Find(key);
    if (!value) return fallback;
    if (!value->is_boolean()) {
        WrongType(key, "true or false");
        return fallback;
    }
    return value->get<bool>();
}

double Settings::Number(std::string_view key, double fallback) {
    const nlohmann::json* value = Find(key);
    if (!value) return fallback;
    // Integers and fractions both count as numbers, but a quoted "5" does not.
    if (!value->is_number()) {
        WrongType(key, "a number");
        return fallback;
    }
    return value->get<double>();
}

// True for a value of whatever type, even one the typed readers would turn down.
bool Settings::Has(std::string_view key) { return Find(key) != nullptr; }

}  // namespace sp
