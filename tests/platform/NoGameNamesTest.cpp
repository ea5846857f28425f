// The engine layer knows nothing of the game: no name the scene or the look files use (a node, a
// model, a material, an animation clip, an effect) is written in src/platform as a string.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path SOURCE = SP_SOURCE_DIR;

// Words the scene uses that are the engine's own vocabulary too.
const std::set<std::string> GENERIC = {
    "Canvas",  // the interface canvas component type; the scene names a node after it
    "Light",   // the light component type; a decoration model shares the word
    "ring",    // a sprite shape and a drawn shape kind; the bonus ring's node shares the word
};

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The contents of every string literal in C++ source, comments left out.
std::vector<std::string> StringLiterals(const std::string& src) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < src.size()) {
        if (src.compare(i, 2, "//") == 0) {
            i = src.find('\n', i);
            if (i == std::string::npos) break;
        } else if (src.compare(i, 2, "/*") == 0) {
            i = src.find("*/", i + 2);
            if (i == std::string::npos) break;
            i += 2;
        } else if (src.compare(i, 2, "R\"") == 0) {
            const std::size_t open = src.find('(', i + 2);
            const std::string close = std::string(1, ')').append(src, i + 2, open - i - 2).append(1, '"');
            const std::size_t end = src.find(close, open);
            out.push_back(src.substr(open + 1, end - open - 1));
            i = end + close.size();
        } else if (src[i] == '"' || src[i] == '\'') {
            const char quote = src[i++];
            std::string text;
            for (; i < src.size() && src[i] != quote; ++i) {
                if (src[i] == '\\' && i + 1 < src.size()) ++i;
                text += src[i];
            }
            ++i;
            if (quote == '"') out.push_back(text);
        } else {
            ++i;
        }
    }
    return out;
}

void CollectSceneNames(const json& value, std::set<std::string>& names) {
    if (value.is_object()) {
        for (const auto& [key, item] : value.items()) {
            if ((key == "name" || key == "mesh" || key == "material" || key == "controller") && item.is_string())
                names.insert(item.get<std::string>());
            CollectSceneNames(item, names);
        }
    } else if (value.is_array()) {
        for (const json& item : value) CollectSceneNames(item, names);
    }
}

std::string WithoutStar(std::string key) {
    if (!key.empty() && key.back() == '*') key.pop_back();
    return key;
}

void CollectLookNames(const json& look, std::set<std::string>& names) {
    for (const char* section : {"models", "poses", "effects"}) {
        if (!look.contains(section)) continue;
        for (const auto& [key, item] : look[section].items()) {
            names.insert(WithoutStar(key));
            if (item.contains("fade")) names.insert(item["fade"].value("trigger", ""));
            for (const json& variant : item.value("variants", json::array())) {
                names.insert(WithoutStar(variant.value("material", "")));
                names.insert(variant.value("node", ""));
            }
        }
    }
    if (look.contains("materials")) {
        const json& m = look["materials"];
        names.insert(m.value("prefix", ""));
        for (const char* group : {"colors", "series", "hues"})
            if (m.contains(group))
                for (const auto& [key, _] : m[group].items()) names.insert(key);
    }
    if (look.contains("ui") && look["ui"].contains("spotlight"))
        for (const auto& [_, property] : look["ui"]["spotlight"].items()) names.insert(property.get<std::string>());
}

std::set<std::string> GameNames() {
    std::set<std::string> names;
    for (const fs::path& folder : {SOURCE / "resources/scene", SOURCE / "resources/Prefab"})
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            if (entry.path().extension() == ".json") CollectSceneNames(json::parse(ReadFile(entry.path())), names);
    for (const auto& entry : fs::directory_iterator(SOURCE / "resources/look"))
        if (entry.path().extension() == ".json") CollectLookNames(json::parse(ReadFile(entry.path())), names);
    // A numbered family ("Chair1".."Chair4") is known by its stem too, as code testing for it would write it.
    std::set<std::string> stems;
    for (const std::string& name : names) {
        const std::size_t digits = name.find_last_not_of("0123456789") + 1;
        if (digits < name.size() && digits >= 4) stems.insert(name.substr(0, digits));
    }
    names.merge(stems);
    for (const std::string& generic : GENERIC) names.erase(generic);
    names.erase("");
    return names;
}

// "file: literal" for every literal of the source that is one of the names.
std::vector<std::string> Offences(const std::string& file, const std::string& source, const std::set<std::string>& names) {
    std::vector<std::string> found;
    for (const std::string& literal : StringLiterals(source))
        if (names.contains(literal)) found.push_back(file + ": \"" + literal + "\"");
    return found;
}

TEST(NoGameNamesTest, TheScannerFindsANameInCodeButNotInComments) {
    const std::set<std::string> names = {"TicketOffice", "Tower", "Fade"};
    const std::string source = "if (mesh == \"TicketOffice\") return; // a \"Tower\" here is a comment\n"
                               "/* and \"Fade\" here too */ const char* s = \"Fa\\\"de\"; auto c = '\"';\n"
                               "auto r = R\"x(Tower)x\";";
    EXPECT_EQ(Offences("f.cpp", source, names), (std::vector<std::string>{"f.cpp: \"TicketOffice\"", "f.cpp: \"Tower\""}));
}

TEST(NoGameNamesTest, TheNamesComeFromTheSceneAndTheLookFiles) {
    const std::set<std::string> names = GameNames();
    // One of each kind: a node, a model, a numbered family, a material, an animation set, a clip, an
    // effect, a material series, a property.
    for (const char* name : {"Bip001 Pelvis", "TicketOffice", "Chair", "Material/pool", "Animation/people", "Walk", "Fade",
                             "spray", "ground", "_Slider"})
        EXPECT_TRUE(names.contains(name)) << name;
}

TEST(NoGameNamesTest, NoPlatformSourceWritesAGameName) {
    const std::set<std::string> names = GameNames();
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(SOURCE / "src/platform")) {
        if (!entry.is_regular_file()) continue;
        const std::string file = fs::relative(entry.path(), SOURCE).string();
        for (std::string& offence : Offences(file, ReadFile(entry.path()), names)) found.push_back(std::move(offence));
    }
    std::string list;
    for (const std::string& f : found) list += "\n  " + f;
    EXPECT_TRUE(found.empty()) << "game names in the engine layer (move them to resources/look or the game):" << list;
}

}  // namespace
