#pragma once

#include "core/Singleton.h"
#include "platform/assets/SoundClip.h"
#include "platform/assets/Sprite.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace sp {

class NodeTemplate;

// Turns asset names into paths below the resources folder and loads them synchronously.
// Nothing is cached here; callers keep what they load. A missing asset, one that is not of the
// expected kind, or a path that would leave the resources folder is logged at error level and
// returned as none.
class LocalAssetMgr : public Singleton<LocalAssetMgr> {
public:
    // Loads "refdata/<name>" (a .txt file) and calls back at once with its text, or with nullptr
    // after logging "Failed Load_RefData from <path>".
    void Load_RefData(const std::string& name, const std::function<void(const std::string* text)>& callback);

    // Window template "ui/Win_<name>".
    std::shared_ptr<const NodeTemplate> Load_UI(const std::string& name);
    // Interface part template "ui/Prefab/<name>".
    std::shared_ptr<const NodeTemplate> Load_UITemplate(const std::string& name);
    // Scene-object template "Prefab/<name>" (visitors, rings, effects, ornaments).
    std::shared_ptr<const NodeTemplate> Load_Template(const std::string& name);
    // Sprite "Atlas/<pack>/<name>", described in the pack's manifest.
    std::optional<Sprite> Load_UISprite(const std::string& pack, const std::string& name);
    // Sound clip "Sound/<name>" (.wav or .ogg).
    std::optional<SoundClip> Load_Music(const std::string& name);
};

}  // namespace sp
