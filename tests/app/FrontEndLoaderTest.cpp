#include "app/FrontEndLoader.h"

#include "support/TempDir.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <string>
#include <vector>

namespace sp {
namespace {

// A real shared object without the module's entry: the SQLite library this test is linked with.
std::filesystem::path ForeignLibrary() {
    Dl_info info{};
    dladdr(reinterpret_cast<void*>(&sqlite3_libversion), &info);
    return info.dli_fname ? info.dli_fname : "";
}

TEST(FrontEndLoaderTest, LooksBesideTheProgramThenInTheInstalledLibraryFolder) {
    EXPECT_EQ(FrontEndLoader::Candidates("/opt/game/build/splashpark"),
              (std::vector<std::filesystem::path>{"/opt/game/build/splashpark-desktop.so",
                                                  "/opt/game/lib/splashpark/splashpark-desktop.so"}));
    EXPECT_TRUE(FrontEndLoader::Candidates("").empty());
}

// Each case puts something (or nothing) where the module is looked for and expects the error to
// name the file and say what is wrong with it.
TEST(FrontEndLoaderTest, AMissingOrForeignModuleIsRefusedWithAnErrorNamingTheFile) {
    struct Case {
        const char* what;
        std::string content;  // written to the first candidate; empty: nothing there
        bool foreignLibrary = false;  // a real shared object put there instead
        std::vector<std::string> expected;
    };
    const TempDir dir("front-end");
    const auto first = dir / "bin" / FrontEndLoader::MODULE_FILE;
    const auto second = dir / "lib" / "splashpark" / FrontEndLoader::MODULE_FILE;
    const std::vector<Case> cases{
        {"nothing there", "", false, {"splashpark-desktop.so is missing", first.string(), second.string(), "--headless"}},
        {"not a shared object", "not a library\n", false, {"cannot load the desktop front end " + first.string()}},
        {"a library without the entry", "", true, {first.string() + " is not the desktop front end"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(dir / "bin");
        std::filesystem::create_directories(dir / "bin");
        if (!c.content.empty()) std::ofstream(first) << c.content;
        if (c.foreignLibrary) std::filesystem::create_symlink(ForeignLibrary(), first);
        std::string error;
        EXPECT_EQ(FrontEndLoader::Load({first, second}, error), nullptr);
        for (const std::string& part : c.expected) EXPECT_NE(error.find(part), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace sp
