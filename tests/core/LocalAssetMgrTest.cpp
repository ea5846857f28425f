/*
 * Checks that each asset loader finds what exists below the resources folder and otherwise returns
 * nothing and logs the path it tried. Loaders wraps the differing loader signatures into one
 * table, so the missing and present cases run the same way for each kind. The remaining tests
 * cover paths that lead out of the folder, assets of the wrong kind, the preferred sound format
 * and the shipped icons. Files are written to a scratch folder, except in the last test, which
 * reads the real resources.
 */
#include "core/LocalAssetMgr.h"

#include "app/BuildInfo.h"
#include "platform/assets/Resources.h"
#include "platform/log/Log.h"
#include "support/FreshRunTest.h"
#include "support/ScratchResources.h"

#include <gtest/gtest.h>

#include <functional>

namespace sp {
namespace {

constexpr const char* kTemplate = R"({"name": "Thing", "children": [{"name": "Part"}]})";

class LocalAssetMgrTest : public FreshRunTest {
protected:
    static LocalAssetMgr& Mgr() { return LocalAssetMgr::Instance(); }

    test::ScratchResources res;
};

// One loader of each kind, asked for `name`; true when it found something.
struct Loader {
    // Names the loader in failure messages, as the checks run in a loop.
    const char* what;
    std::function<bool(const std::string& name)> load;
    std::string missingMessage;  // for the name "X"
    std::string fileFor;         // file that makes "X" exist, relative to the resources folder
    std::string content;
};

// Builds a new list on each call. The sprite entry differs from the others: its file describes a
// whole pack, and X exists because the pack lists it as a key.
std::vector<Loader> Loaders() {
    return {
        {"Load_RefData",
         [](const std::string& n) {
             // Load_RefData answers through a callback, where null means not found. The flag is
             // captured by reference and read right after the call, so the callback has to run
             // before Load_RefData returns.
             bool found = false;
             LocalAssetMgr::Instance().Load_RefData(n, [&](const std::string* text) { found = text != nullptr; });
             return found;
         },
         "Failed Load_RefData from refdata/X", "refdata/X.txt", "a\tb\n"},
        {"Load_UI", [](const std::string& n) { return LocalAssetMgr::Instance().Load_UI(n) != nullptr; },
         "Failed UIPrb_Local from ui/Win_X", "ui/Win_X.json", kTemplate},
        {"Load_UITemplate", [](const std::string& n) { return LocalAssetMgr::Instance().Load_UITemplate(n) != nullptr; },
         "Failed Load_UIPrefab from ui/Prefab/X", "ui/Prefab/X.json", kTemplate},
        {"Load_Template", [](const std::string& n) { return LocalAssetMgr::Instance().Load_Template(n) != nullptr; },
         "Failed Load_UIPrefab from Prefab/X", "Prefab/X.json", kTemplate},
        {"Load_UISprite", [](const std::string& n) { return LocalAssetMgr::Instance().Load_UISprite("Common", n).has_value(); },
         "Load_UISprite: sprite = Atlas/Common/X, failed!", "Atlas/Common/atlas.json", R"({"X": "💎"})"},
        {"Load_Music", [](const std::string& n) { return LocalAssetMgr::Instance().Load_Music(n).has_value(); },
         "Failed Load_Music from Sound/X", "Sound/X.ogg", "OggS"},
    };
}

TEST_F(LocalAssetMgrTest, MissingAssetsAreLoggedWithTheirPath) {
    for (const auto& loader : Loaders()) {
        LogCapture log;
        EXPECT_FALSE(loader.load("X")) << loader.what;
        // Exactly one record, so a second message from a deeper layer fails as well. ASSERT also
        // stops the test before an empty list is indexed below.
        ASSERT_EQ(log.Records().size(), 1u) << loader.what;
        EXPECT_EQ(log.Records()[0].level, LogLevel::Error) << loader.what;
        EXPECT_EQ(log.Records()[0].text, loader.missingMessage) << loader.what;
    }
}

TEST_F(LocalAssetMgrTest, PresentAssetsAreFoundWithoutLogging) {
    // All files are in place before the first load, and the log capture starts only afterwards.
    for (const auto& loader : Loaders()) res.Write(loader.fileFor, loader.content);
    LogCapture log;
    for (const auto& loader : Loaders()) EXPECT_TRUE(loader.load("X")) << loader.what;
    EXPECT_TRUE(log.Records().empty());
}

TEST_F(LocalAssetMgrTest, PathsLeavingTheResourcesFolderAreRefusedAsMissing) {
    // The same assets exist outside the resources folder, reachable by ".." and through a link.
    res.WriteOutside("Prefab/X.json", kTemplate);
    // With a template, a table, a sound and an atlas in place out there, a refusal is not merely
    // the result of an empty folder.
    res.WriteOutside("X.json", kTemplate);
    res.WriteOutside("X.txt", "a\tb\n");
    res.WriteOutside("X.wav", "RIFF");
    res.WriteOutside("atlas.json", R"({"X": "💎"})");
    // The link can only be created in a folder that already exists.
    std::filesystem::create_directories(res.Root() / "Prefab");
    std::filesystem::create_directory_symlink(res.Outside() / "Prefab", res.Root() / "Prefab/link");

    LogCapture log;
    EXPECT_FALSE(Mgr().Load_Template("../../outside/X"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Failed Load_UIPrefab from Prefab/../../outside/X"));
    // This name contains no "..", so looking at the text alone would let it pass. The link has to
    // be resolved to see that it leads outside.
    EXPECT_FALSE(Mgr().Load_Template("link/X"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Failed Load_UIPrefab from Prefab/link/X"));
    EXPECT_FALSE(Mgr().Load_UI("/../../outside/X"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Failed UIPrb_Local from ui/Win_/../../outside/X"));
    EXPECT_FALSE(Mgr().Load_Music("../../outside/X"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Failed Load_Music from Sound/../../outside/X"));
    EXPECT_FALSE(Mgr().Load_UISprite("../../outside", "X"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Load_UISprite: sprite = Atlas/../../outside/X, failed!"));
    // Without this flag a callback that is never made would go unnoticed, because the null check
    // inside it would not run.
    bool called = false;
    Mgr().Load_RefData("../../outside/X", [&](const std::string* text) {
        called = true;
        EXPECT_EQ(text, nullptr);
    });
    EXPECT_TRUE(called);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Failed Load_RefData from refdata/../../outside/X"));
}

TEST_F(LocalAssetMgrTest, AssetsOfTheWrongKindCountAsMissing) {
    // Valid JSON, but with an array at its root. It fails as a template, so two errors are
    // expected: one with the reason and one reporting the asset as missing.
    res.Write("Prefab/List.json", "[1, 2, 3]");
    // Folders named like asset files: it is not enough that the path exists, it has to be a file.
    std::filesystem::create_directories(res.Root() / "Prefab/Folder.json");
    std::filesystem::create_directories(res.Root() / "Sound/Folder.wav");

    LogCapture log;
    EXPECT_FALSE(Mgr().Load_Template("List"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Template Prefab/List: root: expected an object"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Failed Load_UIPrefab from Prefab/List"));
    EXPECT_FALSE(Mgr().Load_Template("Folder"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Failed Load_UIPrefab from Prefab/Folder"));
    EXPECT_FALSE(Mgr().Load_Music("Folder"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Failed Load_Music from Sound/Folder"));
}

TEST_F(LocalAssetMgrTest, MusicPrefersWavOverOgg) {
    // bgm exists in both formats and click only as ogg, which covers the preference and the
    // fallback.
    res.Write("Sound/bgm.wav", "RIFF");
    res.Write("Sound/bgm.ogg", "OggS");
    res.Write("Sound/click.ogg", "OggS");

    const auto bgm = Mgr().Load_Music("bgm");
    ASSERT_TRUE(bgm);
    EXPECT_EQ(bgm->name, "bgm");
    // The returned path is expected in canonical form, with any links on the way to the scratch
    // folder resolved.
    EXPECT_EQ(bgm->file, std::filesystem::weakly_canonical(res.Root() / "Sound/bgm.wav"));
    const auto click = Mgr().Load_Music("click");
    ASSERT_TRUE(click);
    EXPECT_EQ(click->file.extension(), ".ogg");
    EXPECT_TRUE(click->file.is_absolute());
}

TEST_F(LocalAssetMgrTest, ShippedCommonPackHasTheCurrencyIcons) {
    // Switches from the scratch folder to the resources in the source tree, so this test fails
    // when a shipped icon is missing or is not an emoji.
    Resources::SetRoot(std::string(BuildInfo::SourceResourcesDir()));
    for (const char* name : {"coin", "diamond", "star"}) {
        const auto sprite = Mgr().Load_UISprite("Common", name);
        ASSERT_TRUE(sprite) << name;
        EXPECT_EQ(sprite->kind, SpriteKind::Emoji) << name;
        EXPECT_FALSE(sprite->glyph.empty()) << name;
    }
}

}  // namespace
}  // namespace sp
