#include "platform/scene/Scene.h"

#include "platform/motion/TweenManager.h"

#include <algorithm>
#include <functional>

namespace sp {

Scene& Scene::Get() {
    // Never destroyed: nodes torn down during static destruction would reach a half-destroyed scene.
    // Programs call Reset before they exit.
    static Scene* scene = new Scene;
    return *scene;
}

Node* Scene::CreateRoot(std::string name) { return AdoptRoot(std::make_unique<Node>(std::move(name))); }

Node* Scene::AdoptRoot(std::unique_ptr<Node> root) {
    if (!root) return nullptr;
    root->parent_ = nullptr;
    roots_.push_back(std::move(root));
    return roots_.back().get();
}

std::unique_ptr<Node> Scene::ReleaseRoot(Node* root) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [root](const auto& n) { return n.get() == root; });
    if (it == roots_.end()) return nullptr;
    std::unique_ptr<Node> owned = std::move(*it);
    roots_.erase(it);
    return owned;
}

Node* Scene::Find(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (const auto& root : roots_) {
        if (root->IsDestroyed() || root->Name() != rootName) continue;
        if (slash == std::string_view::npos) return root.get();
        if (Node* found = root->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

void Scene::Register(Component* component) {
    component->sceneIndex_ = static_cast<int>(components_.size());
    components_.push_back(component);
}

void Scene::Unregister(Component* component) {
    if (component->sceneIndex_ >= 0 && component->sceneIndex_ < static_cast<int>(components_.size()) &&
        components_[static_cast<std::size_t>(component->sceneIndex_)] == component) {
        components_[static_cast<std::size_t>(component->sceneIndex_)] = nullptr;
        ++holes_;
    }
    component->sceneIndex_ = -1;
}

void Scene::Update() {
    // Components added during this pass wait for the next frame.
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (!c || !c->updates_ || !c->IsActiveAndEnabled()) continue;
        if (!c->started_) {
            c->started_ = true;
            c->Start();
            if (!c->IsActiveAndEnabled()) continue;
        }
        c->Update();
    }
    // Routines resume after every Update of the frame, in the same order.
    for (std::size_t i = 0; i < components_.size(); ++i)
        if (Component* c = components_[i]; c && c->routines_) c->TickRoutines();
    TweenManager::Get().Update();
    FlushDestroyed();
}

void Scene::SendApplicationPause(bool paused) {
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count; ++i)
        if (Component* c = components_[i]; c && c->IsActiveAndEnabled()) c->OnApplicationPause(paused);
}

void Scene::SendApplicationFocus(bool focused) {
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count; ++i)
        if (Component* c = components_[i]; c && c->IsActiveAndEnabled()) c->OnApplicationFocus(focused);
}

void Scene::FlushDestroyed() {
    if (pendingDestroy_) {
        pendingDestroy_ = false;
        std::function<void(std::vector<std::unique_ptr<Node>>&)> sweep = [&](std::vector<std::unique_ptr<Node>>& nodes) {
            for (auto it = nodes.begin(); it != nodes.end();) {
                if ((*it)->destroyed_) {
                    std::unique_ptr<Node> doomed = std::move(*it);
                    it = nodes.erase(it);
                    doomed.reset();
                } else {
                    (*it)->RemoveDestroyedComponents();
                    sweep((*it)->children_);
                    ++it;
                }
            }
        };
        sweep(roots_);
    }
    // Compact the update list once it is mostly holes.
    if (holes_ > 64 && holes_ * 2 > components_.size()) {
        components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
        holes_ = 0;
        for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->sceneIndex_ = static_cast<int>(i);
    }
}

void Scene::DontDestroyOnLoad(Node* node) {
    // Only a root can survive on its own; a child goes with its root, as in the engine.
    while (node->parent_) node = node->parent_;
    node->survivesLoad_ = true;
}

bool Scene::SurvivesLoad(const Node* node) const {
    while (node->parent_) node = node->parent_;
    return node->survivesLoad_;
}

void Scene::Load(std::vector<std::unique_ptr<Node>> newRoots) {
    // The old roots go at the end of the frame, so code running on them now finishes safely.
    for (const auto& root : roots_)
        if (!root->survivesLoad_) root->Destroy();
    for (auto& root : newRoots) AdoptRoot(std::move(root));
}

void Scene::Reset() {
    TweenManager::Get().Clear();
    while (!roots_.empty()) {
        std::unique_ptr<Node> last = std::move(roots_.back());
        roots_.pop_back();
        last.reset();
    }
    components_.clear();
    holes_ = 0;
    pendingDestroy_ = false;
}

}  // namespace sp
