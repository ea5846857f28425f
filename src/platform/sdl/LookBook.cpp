/*
 * Reads JSON look files into one book of models, poses, effects, materials, cable, sky and
 * spotlight settings. LoadFolder gathers a folder's files and hands them one by one to AddFile,
 * which parses the text and passes the entries through the Read functions before storing them. Bad
 * input ends as a std::runtime_error that starts with the file's name; LoadFolder turns the first
 * one into an error text and stops. Shared keeps one loaded book and loads it again when the
 * resource root's generation changes. PartsFor then picks the parts of a model for a material and
 * node.
 */
#include "platform/sdl/LookBook.h"

#include "platform/assets/Resources.h"
#include "platform/log/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace sp {

namespace {

using nlohmann::json;

// Ends the reading of the current file. The exception is not a json::exception, so it passes
// AddFile's handler with its text unchanged and reaches LoadFolder.
[[noreturn]] void Fail(const std::string& where, const std::string& what) { throw std::runtime_error(where + ": " + what); }

// "#RRGGBB" or "#RRGGBBAA".
Rgba ReadRgba(const json& value, const std::string& where) {
    if (!value.is_string()) Fail(where, "a colour is written \"#RRGGBB\" or \"#RRGGBBAA\"");
    const std::string text = value.get<std::string>();
    // Checking the digits here means std::stoi below gets two hex digits each time and cannot
    // throw. The cast is needed because std::isxdigit must not be given a negative value, which a
    // plain char outside ASCII can be.
    const bool shapeOk = (text.size() == 7 || text.size() == 9) && text[0] == '#' &&
                         std::all_of(text.begin() + 1, text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
    if (!shapeOk) Fail(where, "\"" + text + "\" is not a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
    // "#FF800040" is read at positions 1, 3, 5 and 7 as 255, 128, 0 and 64; the seven-character
    // form gets alpha 255.
    auto byte = [&](std::size_t at) { return static_cast<std::uint8_t>(std::stoi(text.substr(at, 2), nullptr, 16)); };
    return {byte(1), byte(3), byte(5), text.size() == 9 ? byte(7) : std::uint8_t{255}};
}

// A missing key quietly gives the fallback, but a key that holds a string or null is an error. A
// value that is no object contains no keys, so it gives the fallback as well.
float Number(const json& object, const char* key, float fallback, const std::string& where) {
    if (!object.contains(key)) return fallback;
    if (!object[key].is_number()) Fail(where, std::string("\"") + key + "\" must be a number");
    return object[key].get<float>();
}

// Stricter than Number: 3.0 is refused, since the parser stores a number with a decimal point as
// floating point.
int Integer(const json& object, const char* key, int fallback, const std::string& where) {
    if (!object.contains(key)) return fallback;
    if (!object[key].is_number_integer()) Fail(where, std::string("\"") + key + "\" must be a whole number");
    return object[key].get<int>();
}

// ReadPart passes null for a corner that was left out, so the array test also catches a box
// without its "min" or "max".
Vec3 ReadVec3(const json& value, const std::string& where) {
    if (!value.is_array() || value.size() != 3 || !std::all_of(value.begin(), value.end(), [](const json& v) { return v.is_number(); }))
        Fail(where, "a point is written [x, y, z]");
    return {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
}

// A colour entry: "#RRGGBB" (fixed), or {"color", "shade", "alpha", "lit"} (the material's colour
// when "color" is left out).
LookColor ReadColor(const json& object, const char* key, const std::string& where) {
    LookColor color;
    // With no entry the LookColor keeps its initial members, and nothing is reported.
    if (!object.contains(key)) return color;
    const json& value = object[key];
    if (value.is_string()) {
        color.fixed = ReadRgba(value, where);
        return color;
    }
    if (!value.is_object()) Fail(where, std::string("\"") + key + "\" must be a colour or {\"shade\", \"alpha\", ...}");
    // Each member is written only when its key is present, so {"shade": 0.8} leaves the fixed
    // colour as it was, and the fallbacks passed on these lines never come into play.
    if (value.contains("color")) color.fixed = ReadRgba(value["color"], where);
    if (value.contains("shade")) color.shade = Number(value, "shade", 1, where);
    // Clamped before the cast, which would wrap: 300 becomes 255 and -5 becomes 0.
    if (value.contains("alpha")) color.alpha = static_cast<std::uint8_t>(std::clamp(Integer(value, "alpha", 255, where), 0, 255));
    if (value.contains("lit")) color.lit = value["lit"].get<bool>();
    return color;
}

// Built on first use and kept. A new shape needs its spelling here and a case in ReadPart's
// switch.
const std::unordered_map<std::string, LookShape>& ShapeNames() {
    static const std::unordered_map<std::string, LookShape> names = {
        {"box", LookShape::Box},           {"shadow", LookShape::Shadow}, {"strokes", LookShape::Strokes},
        {"ring", LookShape::Ring},         {"glyph", LookShape::Glyph},   {"groundPlane", LookShape::Ground},
        {"waterPlane", LookShape::Water},       {"ribbon", LookShape::Ribbon}, {"pathLine", LookShape::PathLine},
        {"figure", LookShape::Figure},     {"headCap", LookShape::Cap},
    };
    return names;
}

// The count is the number of points read so far. A "between" may name only those, so positions can
// be worked out in one pass from first to last: the third point, with a count of 2, may name 0 and
// 1 but not itself.
StrokePoint ReadStrokePoint(const json& value, std::size_t count, const std::string& where) {
    StrokePoint point;
    if (value.is_array()) {
        point.local = ReadVec3(value, where);
    } else if (value == "below") {
        point.kind = StrokePoint::Kind::Ground;
    } else if (value.is_object() && value.contains("between") && value["between"].is_array() && value["between"].size() == 2) {
        point.kind = StrokePoint::Kind::Between;
        point.first = value["between"][0].get<int>();
        point.second = value["between"][1].get<int>();
        if (point.first < 0 || point.second < 0 || static_cast<std::size_t>(std::max(point.first, point.second)) >= count)
            Fail(where, "\"between\" names points that come before it");
    } else {
        Fail(where, "a stroke point is [x, y, z], \"below\" or {\"between\": [i, j]}");
    }
    return point;
}

// The part is taken by value because the merged copy replaces it. The shape has to be known first,
// as it selects both the defaults and the keys read in the switch; the colour is read after the
// merge so that a default colour counts too.
LookPart ReadPart(json raw, const json& defaults, const std::string& where) {
    if (!raw.is_object() || !raw.contains("shape") || !raw["shape"].is_string()) Fail(where, "a part needs a \"shape\"");
    const std::string shapeName = raw["shape"].get<std::string>();
    const auto shape = ShapeNames().find(shapeName);
    if (shape == ShapeNames().end()) Fail(where, "unknown shape \"" + shapeName + "\"");
    // The file's defaults for this shape fill in what the part leaves out.
    if (defaults.contains(shapeName)) {
        json merged = defaults[shapeName];
        // The merge is one level deep. A part with its own "walls" replaces the default "walls"
        // whole, so a "shade" given only in the defaults is lost to it and falls back to 1.
        merged.update(raw);
        raw = std::move(merged);
    }
    const std::string at = where + " (" + shapeName + ")";
    LookPart part;
    part.shape = shape->second;
    part.color = ReadColor(raw, "color", at);
    // Each case reads the keys of its own shape, and the members of other shapes keep their
    // initial values. Keys that no case asks for are passed over without an error.
    switch (part.shape) {
        case LookShape::Box:
            part.min = ReadVec3(raw.value("min", json()), at);
            part.max = ReadVec3(raw.value("max", json()), at);
            break;
        case LookShape::Shadow: part.radius = Number(raw, "radius", 1, at); break;
        case LookShape::Strokes: {
            // Points are added one at a time so that the size passed along is the count of those
            // before.
            for (const json& p : raw.value("points", json::array())) part.points.push_back(ReadStrokePoint(p, part.points.size(), at));
            // Checks an index against the finished list of points, so that lines and discs cannot
            // refer past its end. A key left out means point 0.
            const auto index = [&](const json& o, const char* key) {
                const int i = Integer(o, key, 0, at);
                if (i < 0 || static_cast<std::size_t>(i) >= part.points.size()) Fail(at, std::string("\"") + key + "\" names no point");
                return i;
            };
            // The check runs even when "depth" is left out, as the index is then 0; a strokes part
            // without points is therefore refused here.
            part.depthPoint = index(raw, "depth");
            part.depthOffset = Number(raw, "depthOffset", 0, at);
            // The points are complete by now, so lines and discs may name any of them, unlike a
            // "between".
            for (const json& l : raw.value("lines", json::array()))
                part.lines.push_back({index(l, "from"), index(l, "to"), Number(l, "width", 0, at), Number(l, "minWidth", 1, at),
                                      ReadColor(l, "color", at)});
            for (const json& d : raw.value("discs", json::array()))
                part.discs.push_back({index(d, "at"), Number(d, "radius", 0, at), Integer(d, "segments", 14, at), ReadColor(d, "color", at)});
            break;
        }
        case LookShape::Ring:
            part.outer = Number(raw, "outer", 1, at);
            part.inner = Number(raw, "inner", 0.5f, at);
            // Three is the smallest number of segments that encloses an area, so lower values are
            // raised to it.
            part.segments = std::max(3, Integer(raw, "segments", 16, at));
            part.stripeShade = Number(raw, "stripeShade", 1, at);
            break;
        case LookShape::Glyph:
            if (!raw.contains("glyph") || !raw["glyph"].is_string()) Fail(at, "a glyph part needs its \"glyph\"");
            part.glyph = raw["glyph"].get<std::string>();
            part.height = Number(raw, "height", 1, at);
            part.minScale = Number(raw, "minScale", 0, at);
            // The glyph's "shadow" is kept in the same member that the Shadow shape fills from
            // "radius".
            part.radius = Number(raw, "shadow", 0, at);
            break;
        case LookShape::Ground: break;
        case LookShape::Water:
            // An empty "rim" object still counts as given: it sets a white rim with margin 0.
            if (raw.contains("rim")) {
                part.rimColor = ReadRgba(raw["rim"].value("color", json("#FFFFFF")), at);
                part.rimMargin = Number(raw["rim"], "margin", 0, at);
            }
            break;
        case LookShape::Ribbon:
        case LookShape::PathLine:
            // Ribbon and PathLine share this reading, so either accepts the full set of keys. A
            // negative "skipLast" becomes 0.
            part.skipLast = std::max(0, Integer(raw, "skipLast", 0, at));
            part.halfWidth = Number(raw, "halfWidth", 0.5f, at);
            part.drop = Number(raw, "drop", 0, at);
            part.width = Number(raw, "width", 0, at);
            part.minWidth = Number(raw, "minWidth", 1, at);
            part.flat = raw.value("flat", false);
            if (raw.contains("walls")) {
                part.wallHeight = Number(raw["walls"], "height", 0, at);
                part.wallShade = Number(raw["walls"], "shade", 1, at);
            }
            if (raw.contains("posts")) {
                const json& posts = raw["posts"];
                // Raised to at least 1, so an interval of 0 or less in the file becomes one post
                // at every step.
                part.postEvery = std::max(1, Integer(posts, "every", 1, at));
                part.postAbove = Number(posts, "above", 0, at);
                part.postWidth = Number(posts, "width", 0, at);
                part.postMinWidth = Number(posts, "minWidth", 1, at);
                part.postColor = ReadRgba(posts.value("color", json("#FFFFFF")), at);
            }
            break;
        case LookShape::Figure:
            part.scale = Number(raw, "scale", 1, at);
            part.skin = ReadRgba(raw.value("skinColor", json("#FFFFFF")), at);
            part.eye = ReadRgba(raw.value("eyeColor", json("#000000")), at);
            part.limbShade = Number(raw, "limbShade", 1, at);
            break;
        case LookShape::Cap:
            part.scale = Number(raw, "scale", 1, at);
            part.brimShade = Number(raw, "brimShade", 1, at);
            break;
    }
    return part;
}

std::vector<LookPart> ReadParts(const json& object, const json& defaults, const std::string& where) {
    std::vector<LookPart> parts;
    // Leaving "parts" out is allowed and gives an empty list, for a model as for a variant. Errors
    // count the parts from 0.
    if (!object.contains("parts")) return parts;
    if (!object["parts"].is_array()) Fail(where, "\"parts\" must be a list");
    for (std::size_t i = 0; i < object["parts"].size(); ++i)
        parts.push_back(ReadPart(object["parts"][i], defaults, where + " part " + std::to_string(i)));
    return parts;
}

// Reads the model's own parts, which serve when no variant fits, and then the variants in the
// order of the file, which PartsFor depends on.
ModelLook ReadModel(const json& raw, const json& defaults, const std::string& where) {
    if (!raw.is_object()) Fail(where, "a model look is an object with \"parts\"");
    ModelLook model;
    model.parts = ReadParts(raw, defaults, where);
    if (raw.contains("fade")) {
        model.fadeTrigger = raw["fade"].value("trigger", std::string());
        // The floor of a thousandth keeps the duration above zero even when the file says 0 or
        // less.
        model.fadeSeconds = std::max(1e-3f, Number(raw["fade"], "seconds", 1, where));
    }
    for (const json& v : raw.value("variants", json::array())) {
        ModelVariant variant;
        std::string material = v.value("material", std::string());
        // A trailing star asks for a prefix: "wood*" is stored as "wood" and fits "wood_dark",
        // while plain "wood" fits that name alone. A lone "*" becomes an empty prefix, which fits
        // any material just as leaving "material" out does.
        variant.materialExact = material.empty() || material.back() != '*';
        if (!variant.materialExact) material.pop_back();
        variant.materialPrefix = std::move(material);
        variant.node = v.value("node", std::string());
        variant.parts = ReadParts(v, defaults, where + " variant");
        model.variants.push_back(std::move(variant));
    }
    return model;
}

const std::unordered_map<std::string, PoseKind>& PoseNames() {
    static const std::unordered_map<std::string, PoseKind> names = {
        {"stand", PoseKind::Stand}, {"walk", PoseKind::Walk}, {"sit", PoseKind::Sit}, {"fall", PoseKind::Fall}, {"swim", PoseKind::Swim}};
    return names;
}

// An effect with no keys is valid and reads as a burst. Life and count have lower limits, so
// neither can be zero or negative whatever the file holds.
EffectLook ReadEffect(const json& raw, const std::string& where) {
    EffectLook effect;
    const std::string kind = raw.value("kind", std::string("burst"));
    // "burst" sets nothing here and leaves the kind the struct starts with.
    if (kind == "glow") effect.kind = EffectLook::Kind::Glow;
    else if (kind != "burst") Fail(where, "unknown effect kind \"" + kind + "\"");
    effect.loop = Number(raw, "loop", 0, where);
    effect.life = std::max(1e-3f, Number(raw, "life", 1, where));
    effect.count = std::max(1, Integer(raw, "count", 10, where));
    effect.reach = Number(raw, "reach", 1, where);
    if (raw.contains("color")) effect.color = ReadRgba(raw["color"], where);
    effect.upward = raw.value("upward", false);
    if (raw.contains("rainbow")) {
        effect.hueStep = Number(raw["rainbow"], "step", 36, where);
        effect.saturation = Number(raw["rainbow"], "saturation", 1, where);
        effect.value = Number(raw["rainbow"], "value", 1, where);
    }
    if (raw.contains("radius")) {
        const json& r = raw["radius"];
        if (!r.is_array() || r.size() != 2) Fail(where, "\"radius\" is [across, up]");
        effect.radiusX = r[0].get<float>(), effect.radiusY = r[1].get<float>();
    }
    return effect;
}

}  // namespace

// The first variant that fits wins, so narrow variants must stand before broad ones in the file.
// An empty material or node in a variant fits anything, and the parts of the variant replace the
// model's own instead of adding to them. The reference points into this model and lasts no longer
// than it does.
const std::vector<LookPart>& ModelLook::PartsFor(std::string_view material, std::string_view node) const {
    for (const ModelVariant& v : variants) {
        const bool materialFits = v.materialPrefix.empty() ||
                                  (v.materialExact ? material == v.materialPrefix : material.starts_with(v.materialPrefix));
        if (materialFits && (v.node.empty() || node == v.node)) return v.parts;
    }
    return parts;
}

// May be called for several files in turn, all filling the same book, and a model, pose or effect
// name may be given once across them. Section names are checked before anything is stored, but a
// failure further on leaves the entries already added in the book.
void LookBook::AddFile(std::string_view name, std::string_view text) {
    const std::string file(name);
    json root;
    try {
        root = json::parse(text);
    } catch (const json::parse_error& e) {
        Fail(file, std::string("not valid JSON: ") + e.what());
    }
    if (!root.is_object()) Fail(file, "a look file is one JSON object of sections");
    // A misspelled section is an error, whereas a misspelled optional key inside one merely leaves
    // its fallback in force.
    static const char* const SECTIONS[] = {"models", "poses", "effects", "materials", "cable", "sky", "ui", "defaults"};
    for (const auto& [key, _] : root.items())
        if (std::find_if(std::begin(SECTIONS), std::end(SECTIONS), [&](const char* s) { return key == s; }) == std::end(SECTIONS))
            Fail(file, "unknown section \"" + key + "\"");
    try {
        // Defaults hold for the models of their own file only, wherever in the file they stand,
        // because they are fetched before the models are read.
        const json defaults = root.value("defaults", json::object());
        // Each section is copied out first: items() of a temporary would outlive it.
        const json models = root.value("models", json::object());
        for (const auto& [key, value] : models.items())
            if (!models_.Add(key, ReadModel(value, defaults, file + ": model \"" + key + "\"")))
                Fail(file, "model \"" + key + "\" has a look already");
        const json poses = root.value("poses", json::object());
        for (const auto& [key, value] : poses.items()) {
            const std::string where = file + ": pose \"" + key + "\"";
            // A missing "pose" is looked up as an empty string, which is no pose name, so it gets
            // the same message as a wrong one.
            const auto pose = PoseNames().find(value.value("pose", std::string()));
            if (pose == PoseNames().end()) Fail(where, "\"pose\" is one of stand, walk, sit, fall, swim");
            if (!poses_.Add(key, {pose->second, Number(value, "pace", 0, where)})) Fail(file, "pose \"" + key + "\" is given twice");
        }
        const json effects = root.value("effects", json::object());
        for (const auto& [key, value] : effects.items())
            if (!effects_.Add(key, ReadEffect(value, file + ": effect \"" + key + "\"")))
                Fail(file, "effect \"" + key + "\" has a look already");
        if (root.contains("materials")) {
            const json& m = root["materials"];
            const std::string where = file + ": materials";
            if (m.contains("prefix")) materials_.SetPrefix(m["prefix"].get<std::string>());
            // Colours, series and hues are all optional, and each kind reports a repeated name by
            // itself.
            const json colors = m.value("colors", json::object()), series = m.value("series", json::object()),
                       hues = m.value("hues", json::object());
            for (const auto& [key, value] : colors.items())
                if (!materials_.AddColor(key, ReadRgba(value, where + " \"" + key + "\""))) Fail(where, "\"" + key + "\" has a colour already");
            for (const auto& [key, value] : series.items()) {
                std::vector<Rgba> colors;
                for (const json& c : value) colors.push_back(ReadRgba(c, where + " \"" + key + "\""));
                if (!materials_.AddSeries(key, std::move(colors))) Fail(where, "series \"" + key + "\" is given twice");
            }
            for (const auto& [key, value] : hues.items()) {
                MaterialLook::Hue hue;
                hue.base = Integer(value, "base", 0, where);
                for (const json& s : value.value("steps", json::array())) hue.steps.push_back(s.get<int>());
                hue.saturation = Number(value, "saturation", 1, where);
                hue.value = Number(value, "value", 1, where);
                if (!materials_.AddHue(key, std::move(hue))) Fail(where, "hue \"" + key + "\" is given twice");
            }
            if (m.contains("unknown")) materials_.SetUnknown(Number(m["unknown"], "saturation", 0.55f, where), Number(m["unknown"], "value", 0.85f, where));
        }
        if (root.contains("cable")) {
            // The fallbacks are the present values, so a later file changes only the keys it names
            // and wins over earlier files there. The sky works the same way.
            const json& c = root["cable"];
            if (c.contains("color")) cable_.color = ReadRgba(c["color"], file + ": cable");
            cable_.width = Number(c, "width", cable_.width, file + ": cable");
            cable_.lift = Number(c, "height", cable_.lift, file + ": cable");
        }
        if (root.contains("sky")) {
            const json& s = root["sky"];
            // At least one band, even when the file asks for none.
            sky_.bands = std::max(1, Integer(s, "bands", sky_.bands, file + ": sky"));
            sky_.top = Number(s, "top", sky_.top, file + ": sky");
            sky_.bottom = Number(s, "bottom", sky_.bottom, file + ": sky");
            if (s.contains("defaultGround")) sky_.ground = ReadRgba(s["defaultGround"], file + ": sky");
        }
        if (root.contains("ui") && root["ui"].contains("spotlight")) {
            const json& s = root["ui"]["spotlight"];
            // Unlike the cable and sky, a spotlight replaces both values at once: a key left out
            // becomes an empty string.
            spotlight_.center = s.value("center", std::string());
            spotlight_.radius = s.value("radius", std::string());
        }
    } catch (const json::exception& e) {
        // Direct reads such as get and value throw when the JSON type differs. Only the file is
        // known at this point, so the detail comes from the library's own message.
        Fail(file, std::string("a value has the wrong type: ") + e.what());
    }
}

// Returns what was read up to the first problem and describes that problem in the error text,
// which stays untouched on success; the caller should pass it in empty.
LookBook LookBook::LoadFolder(const std::filesystem::path& folder, std::string& error) {
    LookBook book;
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    // With an error code given, a folder that cannot be opened yields no entries instead of
    // throwing, so the check can follow the loop.
    if (ec) {
        error = "cannot read the look folder " + folder.string() + ": " + ec.message();
        return book;
    }
    // Directory order is not fixed. Sorting makes it predictable which file overrides another's
    // settings and which one is reported for a repeated name.
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        try {
            book.AddFile("look/" + path.filename().string(), text.str());
        } catch (const std::runtime_error& e) {
            error = e.what();
            return book;
        }
    }
    return book;
}

// Callers share one immutable book. After a reload, those still holding the earlier pointer keep a
// valid book until they let go of it.
std::shared_ptr<const LookBook> LookBook::Shared() {
    static std::shared_ptr<const LookBook> book;
    static std::uint64_t generation = 0;
    if (!book || generation != Resources::RootGeneration()) {
        std::string error;
        const auto folder = Resources::Resolve("look");
        // A book is stored even when the folder is missing or loading fails, so the error is
        // logged once per generation and not on each call.
        book = std::make_shared<const LookBook>(folder ? LoadFolder(*folder, error) : LookBook{});
        if (!folder) error = "no look folder under " + Resources::Root().string();
        if (!error.empty()) Log::Error("look: {}; models without a look are left out of the picture", error);
        generation = Resources::RootGeneration();
    }
    return book;
}

}  // namespace sp
