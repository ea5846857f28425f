#include "services/HWManager.h"

#include "services/AdManager.h"

namespace sp {

void HWManager::Awake() {
    if (!CheckDuplicate()) return;
    Scene::Get().DontDestroyOnLoad(GetNode());
}

void HWManager::Start() { AdManager::Instance().Init(); }

}  // namespace sp
