/*
 * Checks how looks are read from JSON and found by name: patterns, model variants, poses, effects
 * and material colours, then the errors for bad files. Most tests feed small texts to AddFile
 * under made-up file names. The last one loads the look folder from the source tree and holds it
 * against the meshes named in the scene and prefab files.
 */
#include "platform/sdl/LookBook.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace sp {
namespace {

namespace fs = std::filesystem;

// SP_SOURCE_DIR has to be defined by the build; the shipped resources are read from there,
// whatever the working directory.
const fs::path SOURCE = SP_SOURCE_DIR;

// Add refuses a pattern it already has, and the lookups show that the refused 9 did not replace
// the 1. The matched count is the length of the pattern without its star: "Slide2" finds "Slide*"
// and reports 5, while "Run" finds only "*" and reports 0.
TEST(NamePatternsTest, ExactBeatsLongerPatternBeatsShorterPattern) {
    NamePatterns<int> names;
    ASSERT_TRUE(names.Add("*", 0));
    ASSERT_TRUE(names.Add("Sl*", 1));
    ASSERT_TRUE(names.Add("Slide*", 2));
    ASSERT_TRUE(names.Add("Slide", 3));
    EXPECT_FALSE(names.Add("Sl*", 9));
    struct Case {
        const char* name;
        int value;
        std::size_t matched;
    };
    for (const Case& c : {Case{"Slide", 3, 5}, Case{"Slide2", 2, 5}, Case{"Slope", 1, 2}, Case{"Run", 0, 0}}) {
        // Starts at a value no case expects, so a Find that leaves it unset fails the test.
        std::size_t matched = 99;
        const int* found = names.Find(c.name, &matched);
        ASSERT_NE(found, nullptr) << c.name;
        EXPECT_EQ(*found, c.value) << c.name;
        EXPECT_EQ(matched, c.matched) << c.name;
    }
}

TEST(LookBookTest, ReadsModelsWithVariantsPosesAndEffects) {
    LookBook book;
    book.AddFile("a.json", R"({
      "defaults": {"glyph": {"height": 4}},
      "models": {
        "Path:*": {"parts": [{"shape": "ribbon", "halfWidth": 0.9}],
                   "variants": [{"material": "M/zip*", "parts": [{"shape": "pathLine"}]}, {"node": "water", "parts": []}]},
        "Tree": {"parts": [{"shape": "glyph", "glyph": "T", "minScale": 0.3}]}
      },
      "poses": {"Walk*": {"pose": "walk", "pace": 9}},
      "effects": {"*": {"kind": "glow", "radius": [1, 2], "color": "#FFDC5A3C"}}
    })");
    std::size_t matched = 0;
    const ModelLook* path = book.Model("Path:Slide3", &matched);
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(matched, 5u);
    // A variant applies when the material or node it names fits, and the first that fits wins.
    // "M/other" on "skin" fits neither and gets the model's own ribbon; "M/zip2" on "water" fits
    // both and gets the pathLine of the first.
    EXPECT_EQ(path->PartsFor("M/other", "skin").front().shape, LookShape::Ribbon);
    EXPECT_EQ(path->PartsFor("M/zip2", "water").front().shape, LookShape::PathLine);
    // An empty parts list is a valid answer, meaning nothing to draw, and does not fall back to
    // the ribbon.
    EXPECT_TRUE(path->PartsFor("M/other", "water").empty());
    const LookPart& tree = book.Model("Tree")->parts.front();
    EXPECT_EQ(tree.height, 4.0f);  // from the defaults
    EXPECT_EQ(tree.minScale, 0.3f);
    EXPECT_EQ(book.Model("Bush"), nullptr);
    EXPECT_EQ(book.Pose("Walk2").pose, PoseKind::Walk);
    EXPECT_EQ(book.Pose("Walk2").pace, 9.0f);
    // No pose pattern fits "Idle", and Pose returns a standing look, whereas Model returns null
    // for an unknown name.
    EXPECT_EQ(book.Pose("Idle").pose, PoseKind::Stand);
    ASSERT_NE(book.Effect("anything"), nullptr);
    // Eight hex digits are red, green, blue, alpha: FF DC 5A 3C gives 255, 220, 90, 60.
    EXPECT_EQ(book.Effect("anything")->color, (Rgba{255, 220, 90, 60}));
}

TEST(LookBookTest, MaterialColoursFromNamesSeriesAndHues) {
    LookBook book;
    book.AddFile("m.json", R"({"materials": {
      "prefix": "Material/",
      "colors": {"pool": "#3DB7EA"},
      "series": {"ground": ["#000001", "#000002", "#000003"]},
      "hues": {"skin": {"base": 10, "steps": [67, 97], "saturation": 0.7, "value": 0.95}}
    }})");
    const MaterialLook& m = book.Materials();
    // The prefix is optional in the name asked for, and a colour of six digits is opaque.
    EXPECT_EQ(m.ColorOf("Material/pool"), (Rgba{0x3D, 0xB7, 0xEA, 255}));
    EXPECT_EQ(m.ColorOf("pool"), (Rgba{0x3D, 0xB7, 0xEA, 255}));
    // Series count from 1, so "ground3" is the third colour.
    EXPECT_EQ(m.ColorOf("Material/ground3"), (Rgba{0, 0, 3, 255}));
    // Each number in the name multiplies its own step: 10 + 1 * 67 + 2 * 97 = a hue of 271.
    EXPECT_EQ(m.ColorOf("Material/skin1_2"), MaterialLook::FromHsv(10 + 67 + 2 * 97, 0.7f, 0.95f));
    // Past the series' end, and names with no look, still get a steady colour of their own.
    EXPECT_EQ(m.ColorOf("Material/ground4"), m.ColorOf("ground4"));
    EXPECT_NE(m.ColorOf("Material/ground4"), m.ColorOf("Material/ground5"));
}

// Each message must hold both the file name and a part that points at the fault, such as the
// unknown word or the list of allowed ones. An accepted file fails the test through ADD_FAILURE.
TEST(LookBookTest, ADamagedFileIsRefusedNamingTheFileAndTheFault) {
    struct Case {
        const char* text;
        const char* says;
    };
    const Case cases[] = {
        {"{", "not valid JSON"},
        {R"({"model": {}})", "unknown section \"model\""},
        {R"({"models": {"A": {"parts": [{"shape": "cone"}]}}})", "unknown shape \"cone\""},
        {R"({"models": {"A": {"parts": [{"shape": "box", "min": [0, 0], "max": [1, 1, 1]}]}}})", "[x, y, z]"},
        {R"({"models": {"A": {"parts": [{"shape": "box", "min": [0, 0, 0], "max": [1, 1, 1], "color": "red"}]}}})", "\"red\""},
        {R"({"poses": {"Run": {"pose": "jog"}}})", "stand, walk, sit, fall, swim"},
        {R"({"models": {"A": {"parts": [{"shape": "strokes", "points": [[0, 0, 0]], "lines": [{"from": 0, "to": 3}]}]}}})",
         "\"to\" names no point"},
    };
    for (const Case& c : cases) {
        // A new book for each case, so nothing read from one bad text can affect the next.
        LookBook book;
        try {
            book.AddFile("look/bad.json", c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const std::runtime_error& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("look/bad.json"), std::string::npos) << message;
            EXPECT_NE(message.find(c.says), std::string::npos) << message;
        }
    }
}

TEST(LookBookTest, ANameGivenALookTwiceIsRefused) {
    LookBook book;
    book.AddFile("one.json", R"({"models": {"A": {"parts": []}}})");
    // The second file repeats the same look word for word and is still refused: a name may be
    // given once across all files of a book.
    EXPECT_THROW(book.AddFile("two.json", R"({"models": {"A": {"parts": []}}})"), std::runtime_error);
}

// Every model the scene and the prefabs name has a look of its own, not the catch-all box.
TEST(LookBookTest, TheShippedLookCoversEveryModelOfTheScene) {
    std::string error;
    const LookBook book = LookBook::LoadFolder(SOURCE / "resources/look", error);
    ASSERT_EQ(error, "");
    std::set<std::string> meshes;
    // Gathers each string under a "mesh" key at any depth. The lambda is handed itself as its
    // first argument because it cannot call itself by name while its type is being deduced.
    auto collect = [&](const auto& self, const nlohmann::json& value) -> void {
        if (value.is_object()) {
            if (value.contains("mesh") && value["mesh"].is_string()) meshes.insert(value["mesh"].get<std::string>());
            for (const auto& [_, item] : value.items()) self(self, item);
        } else if (value.is_array()) {
            for (const auto& item : value) self(self, item);
        }
    };
    for (const fs::path& folder : {SOURCE / "resources/scene", SOURCE / "resources/Prefab"}) {
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            if (entry.path().extension() != ".json") continue;
            std::ifstream in(entry.path());
            std::ostringstream text;
            text << in.rdbuf();
            collect(collect, nlohmann::json::parse(text.str()));
        }
    }
    // Without this, an empty set would let the loop below pass without checking anything.
    ASSERT_FALSE(meshes.empty());
    for (const std::string& mesh : meshes) {
        std::size_t matched = 0;
        EXPECT_NE(book.Model(mesh, &matched), nullptr) << mesh;
        // A match length of 0 means that only the bare "*" fitted the name.
        EXPECT_GT(matched, 0u) << mesh << " falls to the catch-all look";
    }
}

}  // namespace
}  // namespace sp
