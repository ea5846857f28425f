#include "core/LocalAssetMgr.h"

#include "platform/assets/Resources.h"
#include "platform/log/Log.h"

namespace sp {

void LocalAssetMgr::Load_RefData(const std::string& name,
                                 const std::function<void(const std::string* text)>& callback) {
    const std::string path = "refdata/" + name;
    const auto text = Resources::ReadText(path + ".txt");
    if (!text) {
        Log::Error("Failed Load_RefData from " + path);
        callback(nullptr);
        return;
    }
    callback(&*text);
}

}  // namespace sp
