/*
 * Joins the save's folder and file name onto the directory UserBaseDir picks.
 */
#include "platform/store/SavePaths.h"

#include "platform/device/UserDirs.h"

namespace sp {

std::filesystem::path DefaultSavePath() {
    return UserBaseDir("XDG_DATA_HOME", std::filesystem::path(".local") / "share") / "splashpark" / "save.db";
}

}  // namespace sp
