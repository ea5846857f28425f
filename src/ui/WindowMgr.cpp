/*
 * Builds each window the first time its name is asked for, then opens, closes and orders windows
 * by name. allList keeps what was built and openList the names now open; opening and closing both
 * go through GetWindow and update openList before the window itself is told. Draw order is not
 * stored but worked out from layers and sibling positions, and the choice of the pop-up to close
 * rests on it.
 */
#include "ui/WindowMgr.h"

#include "core/LocalAssetMgr.h"
#include "platform/assets/NodeTemplate.h"
#include "platform/log/Log.h"
#include "platform/scene/Node.h"
#include "ui/BaseWindow.h"
#include "ui/UIRootTwoD.h"
#include "ui/WindowInfo.h"

#include <algorithm>

namespace sp {

BaseWindow* WindowMgr::GetWindow(const std::string& name) {
    // A null entry counts as found, so a name that failed once gives nullptr from then on without
    // another load attempt.
    if (const auto it = allList.find(name); it != allList.end()) return it->second;
    BaseWindow* window = InstantiateWin(name);
    allList[name] = window;
    return window;
}

BaseWindow* WindowMgr::InstantiateWin(const std::string& winName) {
    auto asset = LocalAssetMgr::Instance().Load_UI(winName);
    if (!asset) {
        Log::Error("无法获得窗口{}资源！", winName);
        return nullptr;
    }
    // Made under the interface root, then moved to the canvas of its layer.
    Node* node = UIRootTwoD::Instance().GetNode()->AdoptChild(asset->Instantiate());
    node->SetName("Win_" + winName);
    node->SetActive(false);
    auto* window = node->GetComponent<BaseWindow>();
    if (!window) {
        Log::Error("预制上没有挂对应的脚本:" + winName);
        node->Destroy();
        return nullptr;
    }
    WinSetParent(*window);
    window->Create();
    return window;
}

void WindowMgr::WinSetParent(BaseWindow& window) {
    UIRootTwoD::Instance().SortWindow(window.GetNode(), window.windowInfo()->windowType);
}

void WindowMgr::OpenWindow(const std::string& winName) {
    BaseWindow* window = GetWindow(winName);
    if (!window) {
        Log::Error("open window fail window is null " + winName);
        return;
    }
    if (window->HasOpen()) return;
    // Runs before this name joins openList; otherwise the sweep of the group would also find the
    // window being opened.
    if (const int group = window->windowInfo()->group; group != 0) CloseGroupWindow(group);
    openList.push_back(winName);
    window->GetNode()->SetAsLastSibling();
    window->DoOpen();
}

void WindowMgr::CloseWindow(const std::string& winName) {
    BaseWindow* window = GetWindow(winName);
    if (!window) {
        Log::Error("open window fail window is null " + winName);
        return;
    }
    if (!window->HasOpen()) return;
    if (const auto it = std::find(openList.begin(), openList.end(), winName); it != openList.end()) openList.erase(it);
    window->DoClose(true);
}

void WindowMgr::CloseGroupWindow(int group) {
    // A copy, because closing a window by name erases it from openList, which would upset a loop
    // running over that list.
    const std::vector<std::string> open = openList;
    for (const std::string& name : open) {
        BaseWindow* window = GetWindow(name);
        if (window && window->windowInfo()->group == group) window->CloseWindow();
    }
}

bool WindowMgr::IsOpen(std::string_view name) const {
    return std::find(openList.begin(), openList.end(), name) != openList.end();
}

std::vector<std::string> WindowMgr::OpenBottomToTop() const {
    std::vector<std::pair<std::pair<int, int>, std::string>> drawn;
    for (const std::string& name : openList) {
        const auto it = allList.find(name);
        if (it == allList.end() || !it->second) continue;
        BaseWindow& window = *it->second;
        // Pairs compare the layer first, then the sibling index: a Modal window at index 0 gives
        // {1, 0} and sorts after a Normal one at index 5, {0, 5}.
        drawn.push_back({{static_cast<int>(window.windowInfo()->windowType), window.GetNode()->SiblingIndex()}, name});
    }
    std::sort(drawn.begin(), drawn.end());
    std::vector<std::string> names;
    for (auto& entry : drawn) names.push_back(std::move(entry.second));
    return names;
}

bool WindowMgr::CloseFrontPopup() {
    const std::vector<std::string> open = OpenBottomToTop();
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        // Windows of other layers in front are passed over and do not end the search. The lookup
        // finds each name, since OpenBottomToTop lists only names that have a window in allList.
        if (allList.at(*it)->windowInfo()->windowType != WindowType::Modal) continue;
        CloseWindow(*it);
        return true;
    }
    return false;
}

}  // namespace sp
