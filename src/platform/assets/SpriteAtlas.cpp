/*
 * Turns the entries of a pack's JSON manifest into Sprite values and remembers them. Find asks the
 * cache of finished sprites first, then the cache of parsed manifests, and reads the file only
 * when both miss. ParseEntry then checks the entry key by key through the small value readers,
 * which answer bad input with an empty result; ParseEntry turns that into an error text, and Find
 * logs it. Both caches are shared by all calls without a lock, and live until the resources root
 * is set again.
 */
#include "platform/assets/SpriteAtlas.h"

#include "platform/assets/JsonText.h"
#include "platform/assets/Resources.h"
#include "platform/log/Log.h"

#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include <array>
#include <cctype>
#include <system_error>
#include <unordered_map>
#include <utility>

namespace sp {

namespace {

using nlohmann::json;

// The match is exact and case-sensitive. "none" is not in the table, so a manifest cannot ask for
// SpriteShape::None.
std::optional<SpriteShape> ShapeNamed(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, SpriteShape>, 5> shapes{{
        {"rect", SpriteShape::Rect},
        {"roundrect", SpriteShape::RoundRect},
        {"circle", SpriteShape::Circle},
        {"ring", SpriteShape::Ring},
        {"triangle", SpriteShape::Triangle},
    }};
    for (const auto& [text, shape] : shapes)
        if (text == name) return shape;
    return std::nullopt;
}

// Gives 0 to 15, or -1 for a character that is no hex digit; 'C' is lowered to 'c' and gives 12.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::optional<Rgba> ReadColor(const json& value) {
    // Alpha stays at 255 when the value names only three channels.
    std::array<int, 4> channels{255, 255, 255, 255};
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        // Only 7 or 9 characters pass, so behind the '#' there are whole pairs and the loop never
        // reads past the end.
        if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
        // For "#FF8000" i runs from 0 to 2, since 3 * 2 + 1 is no longer below 7. The pair "80"
        // gives 8 * 16 + 0 = 128.
        for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
            const int hi = HexDigit(text[1 + i * 2]), lo = HexDigit(text[2 + i * 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            channels[i] = hi * 16 + lo;
        }
    } else if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
        for (std::size_t i = 0; i < value.size(); ++i) {
            // A number written as 255.0 counts as a float and is refused.
            if (!value[i].is_number_integer()) return std::nullopt;
            const int v = value[i].get<int>();
            if (v < 0 || v > 255) return std::nullopt;
            channels[i] = v;
        }
    } else {
        return std::nullopt;
    }
    return Rgba{static_cast<std::uint8_t>(channels[0]), static_cast<std::uint8_t>(channels[1]),
                static_cast<std::uint8_t>(channels[2]), static_cast<std::uint8_t>(channels[3])};
}

std::optional<SpriteSize> ReadSize(const json& value) {
    if (!value.is_array() || value.size() != 2 || !value[0].is_number_integer() || !value[1].is_number_integer())
        return std::nullopt;
    const SpriteSize size{value[0].get<int>(), value[1].get<int>()};
    if (size.width <= 0 || size.height <= 0) return std::nullopt;
    return size;
}

// Both ends are allowed, and whole numbers pass too, so 0 and 1 need no decimal point.
std::optional<float> ReadFraction(const json& value) {
    if (!value.is_number()) return std::nullopt;
    const float f = value.get<float>();
    if (f < 0 || f > 1) return std::nullopt;
    return f;
}

// Compares the last four characters in lower case, so "Coin.PNG" passes; the content of the file
// is not looked at.
bool EndsWithPng(std::string_view file) {
    if (file.size() < 4) return false;
    std::string ext(file.substr(file.size() - 4));
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".png";
}

// The sprites found so far under the current root, by "<pack>/<name>".
// What was read from the current resources folder; emptied when the folder changes.
struct AtlasCache {
    // The keys are built in Find and include the leading folder: "Atlas/<pack>/<name>".
    std::unordered_map<std::string, Sprite> found;
    // The manifests by pack folder: each is parsed once for all the sprites of its pack.
    std::unordered_map<std::string, json> manifests;
};

// SetRoot only raises a counter; the caches are emptied here, on the next call that sees a
// different number. Every access must therefore go through this function.
AtlasCache& Cache() {
    static AtlasCache cache;
    static std::uint64_t generation = Resources::RootGeneration();
    if (generation != Resources::RootGeneration()) {
        cache = {};
        generation = Resources::RootGeneration();
    }
    return cache;
}

}  // namespace

// Keys arrive in the order of items(), which nlohmann::json sorts by name, so an entry with
// several faults reports the alphabetically first: a bad "color" before a bad "shape".
std::optional<Sprite> SpriteAtlas::ParseEntry(std::string_view pack, std::string_view name, const json& entry,
                                              std::string_view packFolder, std::string& error) {
    Sprite sprite;
    sprite.name = std::string(name);
    sprite.pack = std::string(pack);
    if (entry.is_string()) {
        sprite.kind = SpriteKind::Emoji;
        sprite.glyph = entry.get<std::string>();
        if (sprite.glyph.empty()) {
            error = "the emoji is empty";
            return std::nullopt;
        }
        // The short form carries no other keys, so colour and size keep their defaults.
        return sprite;
    }
    if (!entry.is_object()) {
        error = "expected an emoji text or an object";
        return std::nullopt;
    }
    // Counts the keys that choose a kind. Each of them overwrites sprite.kind, so only the check
    // after the loop catches an entry with two of them.
    int kinds = 0;
    for (const auto& [key, value] : entry.items()) {
        if (key == "emoji") {
            ++kinds;
            if (!value.is_string() || value.get_ref<const std::string&>().empty()) {
                error = "\"emoji\" must be the text of a glyph";
                return std::nullopt;
            }
            sprite.kind = SpriteKind::Emoji;
            sprite.glyph = value.get<std::string>();
        } else if (key == "shape") {
            ++kinds;
            const auto shape = value.is_string() ? ShapeNamed(value.get_ref<const std::string&>()) : std::nullopt;
            if (!shape) {
                error = "\"shape\" must be one of rect, roundrect, circle, ring, triangle";
                return std::nullopt;
            }
            sprite.kind = SpriteKind::Shape;
            sprite.shape = *shape;
        } else if (key == "file") {
            ++kinds;
            if (!value.is_string() || !EndsWithPng(value.get_ref<const std::string&>())) {
                error = "\"file\" must name a .png file";
                return std::nullopt;
            }
            // The file name is taken relative to the pack folder: "banner.png" in "Atlas/ui"
            // becomes "Atlas/ui/banner.png". A path that Resolve refuses is reported as missing as
            // well.
            const auto path = Resources::Resolve(fmt::format("{}/{}", packFolder, value.get<std::string>()));
            std::error_code ec;
            if (!path || !std::filesystem::is_regular_file(*path, ec)) {
                error = fmt::format("image file {} is missing", value.get<std::string>());
                return std::nullopt;
            }
            sprite.kind = SpriteKind::Image;
            sprite.file = *path;
        } else if (key == "color") {
            const auto color = ReadColor(value);
            if (!color) {
                error = "\"color\" must be \"#RRGGBB\", \"#RRGGBBAA\" or an array of 3 or 4 numbers 0-255";
                return std::nullopt;
            }
            sprite.color = *color;
        } else if (key == "size") {
            sprite.size = ReadSize(value);
            if (!sprite.size) {
                error = "\"size\" must be [width, height] in whole pixels above 0";
                return std::nullopt;
            }
        } else if (key == "corner" || key == "thickness") {
            // Neither key is tied to its shape: a "corner" on a ring is checked and stored all the
            // same.
            const auto fraction = ReadFraction(value);
            if (!fraction) {
                error = fmt::format("\"{}\" must be a number between 0 and 1", key);
                return std::nullopt;
            }
            (key == "corner" ? sprite.corner : sprite.thickness) = *fraction;
        } else {
            // Refusing unknown keys brings a misspelt one to light instead of leaving a default in
            // place unnoticed.
            error = fmt::format("unknown key \"{}\"", key);
            return std::nullopt;
        }
    }
    if (kinds != 1) {
        error = "exactly one of \"emoji\", \"shape\" and \"file\" must be given";
        return std::nullopt;
    }
    return sprite;
}

std::optional<Sprite> SpriteAtlas::Find(std::string_view pack, std::string_view name) {
    if (pack.empty() || name.empty()) return std::nullopt;
    const std::string folder = fmt::format("Atlas/{}", pack);
    const std::string spritePath = fmt::format("{}/{}", folder, name);
    auto& cache = Cache();
    // A hit touches no file. Only sprites that passed all the checks below get in here.
    if (auto known = cache.found.find(spritePath); known != cache.found.end()) return known->second;
    // The pack and the sprite name together must stay inside the resources folder.
    if (!Resources::Resolve(spritePath)) return std::nullopt;
    const std::string manifestPath = folder + "/atlas.json";
    auto read = cache.manifests.find(folder);
    if (read == cache.manifests.end()) {
        const auto text = Resources::ReadText(manifestPath);
        // A missing manifest gives nothing without a log line, whereas a malformed one is logged.
        if (!text) return std::nullopt;
        std::string jsonError;
        auto parsed = ParseJsonText(*text, jsonError);
        if (!parsed) {
            Log::Error("Sprite manifest {}: not valid JSON: {}", manifestPath, jsonError);
            return std::nullopt;
        }
        if (!parsed->is_object()) {
            Log::Error("Sprite manifest {}: expected an object of sprites", manifestPath);
            return std::nullopt;
        }
        // Only a manifest that parsed to an object is kept, so a broken one is read again on the
        // next call. Once kept, later changes to the file go unseen until the root is set again.
        read = cache.manifests.emplace(folder, std::move(*parsed)).first;
    }
    const json& manifest = read->second;
    const auto entry = manifest.find(std::string(name));
    // A name the manifest lacks is not logged either.
    if (entry == manifest.end()) return std::nullopt;
    std::string error;
    auto sprite = ParseEntry(pack, name, *entry, folder, error);
    if (!sprite) {
        Log::Error("Sprite manifest {}: sprite \"{}\": {}", manifestPath, name, error);
        return sprite;
    }
    // Stored only after success, so a faulty entry is parsed and logged again on each lookup.
    cache.found.emplace(spritePath, *sprite);
    return sprite;
}

}  // namespace sp
