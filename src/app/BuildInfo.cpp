/*
 * Exposes the version and source resources folder from build-time macros.
 */
#include "app/BuildInfo.h"

namespace sp {

std::string_view BuildInfo::Version() { return SP_VERSION; }
std::string_view BuildInfo::SourceResourcesDir() { return SP_SOURCE_RESOURCES; }

}  // namespace sp
