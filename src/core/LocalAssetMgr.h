#pragma once

#include "core/Singleton.h"

#include <functional>
#include <string>

namespace sp {

// Turns asset names into paths below the resources folder and loads them synchronously.
// Nothing is cached here; callers keep what they load.
class LocalAssetMgr : public Singleton<LocalAssetMgr> {
public:
    // Loads "refdata/<name>" (a .txt file) and calls back at once with its text, or with nullptr
    // after logging "Failed Load_RefData from <path>".
    void Load_RefData(const std::string& name, const std::function<void(const std::string* text)>& callback);
};

}  // namespace sp
