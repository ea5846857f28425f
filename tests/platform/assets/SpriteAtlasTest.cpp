/*
 * Checks how SpriteAtlas turns a pack's atlas.json into sprites. Find takes a pack and a sprite
 * name, reads the manifest below the resource root and gives nothing when any part is missing or
 * wrong, with the reason for a bad entry or manifest in the log. ParseEntry handles a single entry
 * and hands its reason back as text, so the refusals can be tested without a manifest file.
 */
#include "platform/assets/SpriteAtlas.h"

#include "platform/log/Log.h"
#include "support/ScratchResources.h"

#include <gtest/gtest.h>

#include <string>
#include <nlohmann/json.hpp>

namespace sp {
namespace {

class SpriteAtlasTest : public ::testing::Test {
protected:
    // The entries "gone" and "bad" are wrong on purpose: one names a file that is not there, the
    // other an unknown shape. The others must still load from the same manifest.
    void SetUp() override {
        res.Write("Atlas/Common/atlas.json", R"({
          "coin": "🪙",
          "star": {"emoji": "⭐", "size": [64, 48]},
          "panel": {"shape": "roundrect", "color": "#102030CC", "corner": 0.5},
          "dot": {"shape": "circle", "color": [255, 80, 0]},
          "halo": {"shape": "ring", "thickness": 0.1},
          "banner": {"file": "img/banner.png"},
          "gone": {"file": "nothing.png"},
          "bad": {"shape": "hexagon"}
        })");
        res.Write("Atlas/Common/img/banner.png", "not really a png; the front end reads it");
    }

    test::ScratchResources res;
};

TEST_F(SpriteAtlasTest, ReadsEachKindOfSprite) {
    const auto coin = SpriteAtlas::Find("Common", "coin");
    ASSERT_TRUE(coin);
    EXPECT_EQ(coin->kind, SpriteKind::Emoji);
    EXPECT_EQ(coin->glyph, "🪙");
    EXPECT_EQ(coin->name, "coin");
    EXPECT_EQ(coin->pack, "Common");
    // Without a "size" key the size stays unset rather than taking a default.
    EXPECT_FALSE(coin->size);

    const auto star = SpriteAtlas::Find("Common", "star");
    ASSERT_TRUE(star);
    EXPECT_EQ(star->glyph, "⭐");
    EXPECT_EQ(star->size, (SpriteSize{64, 48}));

    const auto panel = SpriteAtlas::Find("Common", "panel");
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->kind, SpriteKind::Shape);
    EXPECT_EQ(panel->shape, SpriteShape::RoundRect);
    // Two hex digits per channel with alpha last: 10, 20, 30 and CC.
    EXPECT_EQ(panel->color, (Rgba{0x10, 0x20, 0x30, 0xCC}));
    EXPECT_FLOAT_EQ(panel->corner, 0.5f);

    const auto dot = SpriteAtlas::Find("Common", "dot");
    ASSERT_TRUE(dot);
    EXPECT_EQ(dot->shape, SpriteShape::Circle);
    // A colour of three numbers is opaque: the missing alpha becomes 255.
    EXPECT_EQ(dot->color, (Rgba{255, 80, 0, 255}));

    const auto halo = SpriteAtlas::Find("Common", "halo");
    ASSERT_TRUE(halo);
    EXPECT_EQ(halo->shape, SpriteShape::Ring);
    EXPECT_FLOAT_EQ(halo->thickness, 0.1f);

    const auto banner = SpriteAtlas::Find("Common", "banner");
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->kind, SpriteKind::Image);
    // The manifest's path is relative to the pack's folder, here Atlas/Common, and comes back as a
    // full canonical path.
    EXPECT_EQ(banner->file, std::filesystem::weakly_canonical(res.Root() / "Atlas/Common/img/banner.png"));
}

TEST_F(SpriteAtlasTest, MissingThingsAreNone) {
    // Made before the first Find, so that messages logged while the manifest is read are caught.
    LogCapture log;
    EXPECT_FALSE(SpriteAtlas::Find("Common", "absent"));
    EXPECT_FALSE(SpriteAtlas::Find("NoPack", "coin"));
    EXPECT_FALSE(SpriteAtlas::Find("Common", "gone")) << "its image file is missing";
    EXPECT_FALSE(SpriteAtlas::Find("Common", "bad"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Sprite manifest Atlas/Common/atlas.json: sprite \"bad\": \"shape\""));
}

TEST_F(SpriteAtlasTest, InvalidEntriesAreRefusedWithTheReason) {
    struct Case {
        const char* entry;
        // A part of the expected message, enough to tell which rule refused the entry.
        const char* reason;
    };
    // Several entries sit just past a rule: five hex digits, a channel of 300 where 255 is the
    // most, a width of 0, a corner of 2 where 1 is the most. An entry with only a size has no
    // kind, and one with both emoji and shape has two.
    const Case cases[] = {
        {R"("")", "the emoji is empty"},
        {R"(42)", "expected an emoji text or an object"},
        {R"({"size": [1, 1]})", "exactly one of"},
        {R"({"emoji": "⭐", "shape": "rect"})", "exactly one of"},
        {R"({"shape": "rect", "color": "#12345"})", "\"color\" must be"},
        {R"({"shape": "rect", "color": [300, 0, 0]})", "\"color\" must be"},
        {R"({"shape": "rect", "size": [0, 5]})", "\"size\" must be"},
        {R"({"shape": "roundrect", "corner": 2})", "\"corner\" must be a number between 0 and 1"},
        {R"({"file": "banner.jpg"})", "\"file\" must name a .png file"},
        {R"({"file": "../../outside/x.png"})", "is missing"},
        {R"({"shape": "rect", "colour": "#FFFFFF"})", "unknown key \"colour\""},
    };
    for (const auto& c : cases) {
        std::string error;
        // The library's parse throws on malformed text, so every entry here has to be valid JSON
        // and wrong only as a sprite.
        EXPECT_FALSE(SpriteAtlas::ParseEntry("Common", "x", nlohmann::json::parse(c.entry), "Atlas/Common", error))
            << c.entry;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.entry << " -> " << error;
    }
}

TEST_F(SpriteAtlasTest, AManifestThatIsNotAnObjectOfSpritesIsLogged) {
    res.Write("Atlas/Broken/atlas.json", "{\"coin\": ");
    res.Write("Atlas/List/atlas.json", "[\"coin\"]");
    // Well-formed JSON, but 1e400 is beyond the largest double, about 1.8e308, so the library
    // reports a number out of range.
    res.Write("Atlas/Huge/atlas.json", R"({"dot": {"shape": "circle", "corner": 1e400}})");
    // The 300 brackets are all closed, so the depth of nesting is the only reason to refuse this
    // text as JSON.
    res.Write("Atlas/Deep/atlas.json", std::string(300, '[') + std::string(300, ']'));
    LogCapture log;
    EXPECT_FALSE(SpriteAtlas::Find("Broken", "coin"));
    EXPECT_FALSE(SpriteAtlas::Find("List", "coin"));
    EXPECT_FALSE(SpriteAtlas::Find("Huge", "dot"));
    EXPECT_FALSE(SpriteAtlas::Find("Deep", "dot"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Sprite manifest Atlas/Broken/atlas.json: not valid JSON"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Sprite manifest Atlas/Huge/atlas.json: not valid JSON: "
                                              "[json.exception.out_of_range.406] number overflow"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Sprite manifest Atlas/Deep/atlas.json: not valid JSON: nested deeper"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Sprite manifest Atlas/List/atlas.json: expected an object of sprites"));
}

}  // namespace
}  // namespace sp
