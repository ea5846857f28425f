/*
 * Checks that Resources reads files below its root and nothing else. Its functions are static and
 * take no root, so each test first makes a ScratchResources, whose folder they then read.
 */
#include "platform/assets/Resources.h"

#include "support/ScratchResources.h"

#include <gtest/gtest.h>

namespace sp {
namespace {

TEST(ResourcesTest, ReadsFilesBelowTheRoot) {
    test::ScratchResources res;
    res.Write("refdata/a.txt", "hello");
    EXPECT_EQ(Resources::ReadText("refdata/a.txt"), "hello");
    EXPECT_FALSE(Resources::ReadText("refdata/missing.txt"));
    EXPECT_FALSE(Resources::ReadText("refdata")) << "a folder is not a text";
}

TEST(ResourcesTest, RefusesPathsThatLeaveTheRoot) {
    test::ScratchResources res;
    res.WriteOutside("secret.txt", "secret");
    // The link's own path lies inside the root, so only following it to its target shows that
    // link/secret.txt leaves it.
    std::filesystem::create_directory_symlink(res.Outside(), res.Root() / "link");
    const auto outsideFile = (res.Outside() / "secret.txt").string();

    // c_str() keeps the list to one type, const char*, which a braced list in a range-for needs.
    for (const std::string path : {"../outside/secret.txt", "refdata/../../outside/secret.txt", outsideFile.c_str(),
                                   "link/secret.txt", ""}) {
        EXPECT_FALSE(Resources::Resolve(path)) << path;
        EXPECT_FALSE(Resources::ReadText(path)) << path;
    }
}

TEST(ResourcesTest, FollowsLinksThatStayInside) {
    test::ScratchResources res;
    res.Write("real/a.txt", "inside");
    std::filesystem::create_directory_symlink(res.Root() / "real", res.Root() / "alias");
    EXPECT_EQ(Resources::ReadText("alias/a.txt"), "inside");
}

}  // namespace
}  // namespace sp
