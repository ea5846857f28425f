/*
 * Checks which resource folder ResourceLocator::Locate picks and what it reports when it finds
 * none. The parameterised test builds some of the folders in a scratch tree and compares the
 * source and root found. The order it pins down is the explicit folder, the one beside the
 * program, the share folder, then the source tree. The separate error tests look for the paths and
 * hints a user needs in the message.
 */
#include "platform/assets/ResourceLocator.h"

#include "support/ScratchResources.h"

#include <gtest/gtest.h>

namespace sp {
namespace {

namespace fs = std::filesystem;

// An install tree and a source tree in a scratch folder; each case makes some of the folders.
struct LocateCase {
    // GoogleTest takes this as the last part of the test's name, so it must be unique among the
    // cases and hold no spaces or dashes.
    const char* what;  // a test name
    bool besideProgram;
    bool shareFolder;
    bool sourceTree;
    bool giveExplicit;
    ResourceSource expected;
    const char* expectedDir;  // relative to the scratch folder
};

class ResourceLocatorTest : public ::testing::TestWithParam<LocateCase> {
protected:
    test::ScratchResources scratch;
    // Initialised from scratch, so it has to stay declared after it.
    fs::path base = scratch.Outside();
};

TEST_P(ResourceLocatorTest, ChoosesTheFirstFolderThatExists) {
    const auto& c = GetParam();
    if (c.besideProgram) fs::create_directories(base / "prefix/bin/resources");
    if (c.shareFolder) fs::create_directories(base / "prefix/share/splashpark/resources");
    if (c.sourceTree) fs::create_directories(base / "src/resources");
    if (c.giveExplicit) fs::create_directories(base / "mine");

    ResourceCandidates candidates;
    // Only a path: the program file is not created, and in the ShareFolder case prefix/bin does
    // not exist either. The share folder still has to be found from it.
    candidates.executable = base / "prefix/bin/splashpark";
    candidates.sourceTreeDir = base / "src/resources";
    if (c.giveExplicit) candidates.explicitDir = base / "mine";

    std::string error;
    const auto found = ResourceLocator::Locate(candidates, error);
    // Stops here on failure, since the next lines dereference the result.
    ASSERT_TRUE(found) << c.what << ": " << error;
    EXPECT_EQ(found->source, c.expected) << c.what;
    // Compared in canonical form, so a link in the path of the scratch folder cannot make the same
    // folder look different.
    EXPECT_EQ(found->root, fs::weakly_canonical(base / c.expectedDir)) << c.what;
}

// Each row drops the folder that won the row before and keeps those after it, so the next in the
// order has to win.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResourceLocatorTest,
    ::testing::Values(
        LocateCase{"ExplicitWins", true, true, true, true, ResourceSource::Explicit, "mine"},
        LocateCase{"BesideTheProgram", true, true, true, false, ResourceSource::Installed, "prefix/bin/resources"},
        LocateCase{"ShareFolder", false, true, true, false, ResourceSource::Installed,
                   "prefix/share/splashpark/resources"},
        LocateCase{"SourceTree", false, false, true, false, ResourceSource::SourceTree, "src/resources"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(ResourceLocatorErrors, AGivenFolderThatDoesNotExistIsAnError) {
    test::ScratchResources scratch;
    // This folder exists and would be found by itself, so the failure below shows that a given
    // folder is not silently replaced by a later candidate.
    fs::create_directories(scratch.Outside() / "src/resources");
    ResourceCandidates candidates;
    candidates.sourceTreeDir = scratch.Outside() / "src/resources";
    candidates.explicitDir = scratch.Outside() / "nowhere";

    std::string error;
    EXPECT_FALSE(ResourceLocator::Locate(candidates, error));
    EXPECT_NE(error.find("nowhere"), std::string::npos) << error;
    EXPECT_NE(error.find("does not exist"), std::string::npos) << error;
}

TEST(ResourceLocatorErrors, NoFolderAnywhereNamesThePlacesLookedAt) {
    test::ScratchResources scratch;
    // Neither candidate's folder is created, and explicitDir is left unset so that the search goes
    // through the usual places.
    ResourceCandidates candidates;
    candidates.executable = scratch.Outside() / "bin/splashpark";
    candidates.sourceTreeDir = scratch.Outside() / "src/resources";

    std::string error;
    EXPECT_FALSE(ResourceLocator::Locate(candidates, error));
    EXPECT_NE(error.find((scratch.Outside() / "bin/resources").string()), std::string::npos) << error;
    EXPECT_NE(error.find((scratch.Outside() / "src/resources").string()), std::string::npos) << error;
    EXPECT_NE(error.find("--resources"), std::string::npos) << error;
}

}  // namespace
}  // namespace sp
