#pragma once

#include <string_view>

namespace sp {

// Facts fixed when the program was built.
struct BuildInfo {
    static std::string_view Version();
    // The commit the program was built from (`git describe`), "unknown" outside a checkout.
    static std::string_view Commit();
    // The resources folder of the source tree the program was built from (for development runs).
    static std::string_view SourceResourcesDir();
};

}  // namespace sp
