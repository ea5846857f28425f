/*
 * Checks that the default save path follows XDG_DATA_HOME when it holds an absolute path, and
 * falls back to .local/share under HOME when it is unset, empty or relative. The environment is
 * changed through a scoped guard that puts the earlier value back at the end of its scope.
 */
#include "platform/store/SavePaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace sp {
namespace {

// Sets or unsets an environment variable for the scope of a test.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied at once, because changing the variable may invalidate the pointer from getenv.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value, 1); else unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_) setenv(name_, old_->c_str(), 1); else unsetenv(name_);
    }

private:
    const char* name_;
    // Empty means the variable was unset before, which differs from set to "".
    std::optional<std::string> old_;
};

TEST(SavePathsTest, DefaultSavePathFollowsXdgDataHome) {
    ScopedEnv home("HOME", "/home/player");
    struct Case {
        const char* xdg;
        const char* expected;
    };
    for (const Case& c : {Case{"/data", "/data/splashpark/save.db"},
                          Case{nullptr, "/home/player/.local/share/splashpark/save.db"},
                          Case{"", "/home/player/.local/share/splashpark/save.db"},
                          Case{"relative/dir", "/home/player/.local/share/splashpark/save.db"}}) {
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(DefaultSavePath(), std::filesystem::path(c.expected)) << (c.xdg ? c.xdg : "(unset)");
    }
}

}  // namespace
}  // namespace sp
