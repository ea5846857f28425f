#include "park/ParkScene.h"

#include "platform/assets/NodeTemplate.h"
#include "platform/assets/Resources.h"
#include "platform/log/Log.h"
#include "platform/motion/PathRegistry.h"
#include "platform/scene/Scene.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace sp {

namespace {
constexpr const char* SCENE_FOLDER = "scene";

Node* FindBelow(Node& node, std::string_view name) {
    for (const auto& child : node.Children()) {
        if (child->Name() == name) return child.get();
        if (Node* found = FindBelow(*child, name)) return found;
    }
    return nullptr;
}
}  // namespace

int ParkScene::Load() {
    const auto folder = Resources::Resolve(SCENE_FOLDER);
    std::error_code ec;
    if (!folder || !std::filesystem::is_directory(*folder, ec)) return 0;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(*folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    std::sort(files.begin(), files.end());

    int loaded = 0;
    for (const auto& file : files) {
        const std::string relative = std::string(SCENE_FOLDER) + "/" + file.filename().string();
        const auto text = Resources::ReadText(relative);
        if (!text) continue;
        std::string error;
        const auto tree =
            NodeTemplate::Parse(*text, std::string(SCENE_FOLDER) + "/" + file.stem().string(), error, "paths");
        if (!tree) {
            if (!error.empty()) {
                Log::Error(error);
            } else if (PathRegistry::Get().LoadJson(*text, relative)) {
                ++loaded;
            }
            continue;
        }
        Scene::Get().AdoptRoot(tree->Instantiate());
        ++loaded;
    }
    return loaded;
}

Node* ParkScene::FindObject(std::string_view name) {
    for (const auto& root : Scene::Get().Roots()) {
        if (root->Name() == name) return root.get();
    }
    for (const auto& root : Scene::Get().Roots()) {
        if (Node* found = FindBelow(*root, name)) return found;
    }
    return nullptr;
}

Node* ParkScene::FindInParks(std::string_view path) {
    Node* parks = Scene::Get().Find("Parks");
    return parks ? parks->Find(path) : nullptr;
}

}  // namespace sp
