/*
 * Builds a resource path from a short name, loads the asset and logs an error when there is none.
 * Templates share one helper, while text, sprites and sounds each use their own loader. Failure
 * comes back as an empty result, or as a null text in the callback.
 */
#include "core/LocalAssetMgr.h"

#include "platform/assets/NodeTemplate.h"
#include "platform/assets/Resources.h"
#include "platform/assets/SpriteAtlas.h"
#include "platform/log/Log.h"

namespace sp {

namespace {
std::shared_ptr<const NodeTemplate> LoadTemplate(const std::string& path, const char* failure) {
    auto loaded = NodeTemplate::Load(path);
    if (!loaded) Log::Error(failure + path);
    return loaded;
}
}  // namespace

void LocalAssetMgr::Load_RefData(const std::string& name,
                                 const std::function<void(const std::string* text)>& callback) {
    const std::string path = "refdata/" + name;
    const auto text = Resources::ReadText(path + ".txt");
    if (!text) {
        Log::Error("Failed Load_RefData from " + path);
        // The callback runs exactly once on either path, so the caller also learns of a failure.
        callback(nullptr);
        return;
    }
    // The pointer refers to a local value and is valid only during the callback; a caller that
    // needs the text later must copy it.
    callback(&*text);
}

std::shared_ptr<const NodeTemplate> LocalAssetMgr::Load_UI(const std::string& name) {
    return LoadTemplate("ui/Win_" + name, "Failed UIPrb_Local from ");
}

std::shared_ptr<const NodeTemplate> LocalAssetMgr::Load_UITemplate(const std::string& name) {
    return LoadTemplate("ui/Prefab/" + name, "Failed Load_UIPrefab from ");
}

std::shared_ptr<const NodeTemplate> LocalAssetMgr::Load_Template(const std::string& name) {
    // Shares its failure text with Load_UITemplate; the logged path, "Prefab/" or "ui/Prefab/",
    // tells them apart.
    return LoadTemplate("Prefab/" + name, "Failed Load_UIPrefab from ");
}

std::optional<Sprite> LocalAssetMgr::Load_UISprite(const std::string& pack, const std::string& name) {
    auto sprite = SpriteAtlas::Find(pack, name);
    if (!sprite) Log::Error("Load_UISprite: sprite = Atlas/" + pack + "/" + name + ", failed!");
    return sprite;
}

std::optional<SoundClip> LocalAssetMgr::Load_Music(const std::string& name) {
    const std::string path = "Sound/" + name;
    auto clip = SoundClip::Find(path);
    if (!clip) Log::Error("Failed Load_Music from " + path);
    return clip;
}

}  // namespace sp
