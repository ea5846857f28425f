#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace sp {

// Values a player or a packager may change without a rebuild (ad units, keys, addresses,
// switches). The defaults ship with the resources; the user's file overrides them key by key.
// Keys are dotted paths into the JSON object ("ads.rewarded_unit").
class Settings {
public:
    // $XDG_CONFIG_HOME/splashpark/settings.json (~/.config/splashpark/settings.json).
    static std::filesystem::path UserFile();

    // Replaces every value by the defaults file merged with the user's file. A missing user file
    // is normal; an unreadable or malformed one is logged with its path and left out, so a typo
    // never stops the game. Returns false when the defaults themselves could not be read.
    static bool Load(const std::filesystem::path& defaults, const std::optional<std::filesystem::path>& user);
    // Merges `patch` (a JSON object) into the user's file and into the values in use, for what the
    // program itself remembers (the window's place). The file is replaced whole through a temporary
    // file, so a crash leaves the old or the new one. A user file that cannot be read as an object
    // is left as it is (its text is the player's) and false is returned, logged.
    static bool Store(const std::filesystem::path& user, const nlohmann::json& patch);
    // Forgets every value (tests).
    static void Reset();

    // The value at the key; the fallback when it is missing or of another type (logged).
    static std::string Text(std::string_view key, std::string_view fallback = {});
    static bool Switch(std::string_view key, bool fallback);
    static double Number(std::string_view key, double fallback);
    static bool Has(std::string_view key);
};

}  // namespace sp
