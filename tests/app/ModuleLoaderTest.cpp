#include "app/ModuleLoader.h"

#include "support/TempDir.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <string>
#include <vector>

namespace sp {
namespace {

// A real shared object to stand in for a module: the SQLite library this test is linked with,
// whose sqlite3_libversion takes nothing and returns a pointer, as a module's entry does.
std::filesystem::path StandInLibrary() {
    Dl_info info{};
    dladdr(reinterpret_cast<void*>(&sqlite3_libversion), &info);
    return info.dli_fname ? info.dli_fname : "";
}

TEST(ModuleLoaderTest, LooksBesideTheProgramThenInTheInstalledLibraryFolder) {
    EXPECT_EQ(ModuleLoader::Candidates("/opt/game/build/splashpark", "splashpark-x.so"),
              (std::vector<std::filesystem::path>{"/opt/game/build/splashpark-x.so",
                                                  "/opt/game/lib/splashpark/splashpark-x.so"}));
    EXPECT_TRUE(ModuleLoader::Candidates("", "splashpark-x.so").empty());
}

// Each case puts something (or nothing) where the module is looked for; what the module hands
// over is taken only from an entry that exists and fits, and every refusal names the file.
TEST(ModuleLoaderTest, OnlyAModuleWithAFittingEntryIsTakenAndARefusalNamesTheFile) {
    enum class There { Nothing, Text, Library };
    struct Case {
        const char* what;
        There there;
        const char* symbol;
        bool fits;
        std::vector<std::string> expected;  // parts of the error; empty: the entry's value is handed over
    };
    const TempDir dir("modules");
    const auto first = dir / "bin" / "splashpark-x.so";
    const auto second = dir / "lib" / "splashpark" / "splashpark-x.so";
    const std::vector<Case> cases{
        {"nothing there", There::Nothing, "sqlite3_libversion", true,
         {"the x module splashpark-x.so is missing (looked for " + first.string() + ", " + second.string() + ")"}},
        {"not a shared object", There::Text, "sqlite3_libversion", true,
         {"cannot load the x module " + first.string()}},
        {"no such entry", There::Library, "splashpark_no_entry", true,
         {first.string() + " is not the x module of this program"}},
        {"an entry that does not fit", There::Library, "sqlite3_libversion", false,
         {first.string() + " is not the x module of this program"}},
        {"a fitting entry", There::Library, "sqlite3_libversion", true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(dir / "bin");
        std::filesystem::create_directories(dir / "bin");
        if (c.there == There::Text) std::ofstream(first) << "not a library\n";
        if (c.there == There::Library) std::filesystem::create_symlink(StandInLibrary(), first);
        std::string error;
        const void* handed = ModuleLoader::Open(
            {first, second}, c.symbol, "the x module", [&](const void*) { return c.fits; }, error);
        if (c.expected.empty()) {
            EXPECT_EQ(handed, sqlite3_libversion()) << error;
        } else {
            EXPECT_EQ(handed, nullptr);
            for (const std::string& part : c.expected) EXPECT_NE(error.find(part), std::string::npos) << error;
        }
    }
}

}  // namespace
}  // namespace sp
