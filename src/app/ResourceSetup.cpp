/*
 * Gathers the places where the resources folder may be, has the locator choose one, then makes it
 * the asset root and loads the settings defaults from it.
 */
#include "app/ResourceSetup.h"

#include "app/BuildInfo.h"
#include "platform/assets/ResourceLocator.h"
#include "platform/assets/Resources.h"
#include "platform/config/Settings.h"
#include "platform/log/Log.h"

#include <string>

namespace sp {

bool SetUpResources(const std::optional<std::filesystem::path>& explicitDir, std::ostream& err) {
    ResourceCandidates candidates;
    candidates.explicitDir = explicitDir;
    candidates.executable = ResourceLocator::CurrentExecutable();
    candidates.sourceTreeDir = std::string(BuildInfo::SourceResourcesDir());
    std::string error;
    const auto location = ResourceLocator::Locate(candidates, error);
    if (!location) {
        err << "splashpark: " << error << "\n";
        return false;
    }
    Resources::SetRoot(location->root);
    Log::Info("resources: {} ({})", location->root.string(), ResourceSourceName(location->source));
    // Missing defaults only cause a warning and the function still returns true, whereas a folder
    // that cannot be found ends the setup above.
    if (!Settings::Load(location->root / "settings.json", Settings::UserFile()))
        Log::Warning("settings: the defaults in {} are missing; built-in values are used", location->root.string());
    return true;
}

}  // namespace sp
