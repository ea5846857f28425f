#include "platform/scene/Scene.h"

#include "platform/motion/TweenManager.h"

#include <algorithm>

namespace sp {

namespace {
// Component::IsActiveAndEnabled, seen inline by the frame pass that asks it of every component.
bool ActiveAndEnabled(const Component& c) {
    const Node* node = c.GetNode();
    return c.Enabled() && !c.IsDestroyed() && node != nullptr && node->ActiveInHierarchy();
}
// The frame pass does little per component, so without help it waits on memory for every
// component and then for its node: it asks for them this many entries ahead.
constexpr std::size_t PREFETCH_COMPONENT = 8;
constexpr std::size_t PREFETCH_NODE = 4;
}  // namespace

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
    root->RefreshLive();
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
    component->sceneOrder_ = nextOrder_++;
    components_.push_back(component);
    if (component->updates_) JoinFramePass(component);
}

void Scene::Unregister(Component* component) {
    if (component->sceneIndex_ >= 0 && component->sceneIndex_ < static_cast<int>(components_.size()) &&
        components_[static_cast<std::size_t>(component->sceneIndex_)] == component) {
        components_[static_cast<std::size_t>(component->sceneIndex_)] = nullptr;
        ++holes_;
    }
    component->sceneIndex_ = -1;
    if (component->inFramePass_) {
        component->inFramePass_ = false;
        auto it = std::lower_bound(frameList_.begin(), frameList_.end(), component->sceneOrder_,
                                   [](const FrameEntry& e, std::uint64_t order) { return e.order < order; });
        if (it != frameList_.end() && it->component == component) {
            it->component = nullptr;
            ++frameStale_;
        }
    }
}

void Scene::JoinFramePass(Component* component) {
    if (component->inFramePass_ || component->sceneIndex_ < 0) return;
    component->inFramePass_ = true;
    const std::uint64_t order = component->sceneOrder_;
    if (frameList_.empty() || frameList_.back().order < order) {
        frameList_.push_back({component, order});
        return;
    }
    // An older component that starts its first routine goes back to its place in the order.
    auto it = std::lower_bound(frameList_.begin(), frameList_.end(), order,
                               [](const FrameEntry& e, std::uint64_t o) { return e.order < o; });
    const auto at = static_cast<std::size_t>(it - frameList_.begin());
    frameList_.insert(it, {component, order});
    if (inPass_) {
        if (at <= passIndex_) ++passIndex_;
        if (at < passEnd_) ++passEnd_;
    }
}

void Scene::CompactFrameList() {
    std::erase_if(frameList_, [](const FrameEntry& e) {
        if (!e.component) return true;
        if (e.component->updates_ || e.component->routines_) return false;
        e.component->inFramePass_ = false;
        return true;
    });
    frameStale_ = 0;
}

void Scene::Update() {
    inPass_ = true;
    // Components added during this pass wait for the next frame.
    passEnd_ = frameList_.size();
    for (passIndex_ = 0; passIndex_ < passEnd_; ++passIndex_) {
        if (passIndex_ + PREFETCH_COMPONENT < passEnd_)
            __builtin_prefetch(frameList_[passIndex_ + PREFETCH_COMPONENT].component);
        if (passIndex_ + PREFETCH_NODE < passEnd_)
            if (const Component* ahead = frameList_[passIndex_ + PREFETCH_NODE].component; ahead && ahead->node_)
                __builtin_prefetch(&ahead->node_->live_);
        Component* c = frameList_[passIndex_].component;
        if (!c || !c->updates_ || !ActiveAndEnabled(*c)) continue;
        if (!c->started_) {
            c->started_ = true;
            c->Start();
            if (!ActiveAndEnabled(*c)) continue;
        }
        c->Update();
    }
    // Routines resume after every Update of the frame, in the same order, up to the live end.
    passEnd_ = 0;
    for (passIndex_ = 0; passIndex_ < frameList_.size(); ++passIndex_) {
        if (passIndex_ + PREFETCH_COMPONENT < frameList_.size())
            __builtin_prefetch(frameList_[passIndex_ + PREFETCH_COMPONENT].component);
        if (Component* c = frameList_[passIndex_].component; c && c->routines_) c->TickRoutines();
    }
    inPass_ = false;
    TweenManager::Get().Update();
    FlushDestroyed();
    if (frameStale_ > 16 && frameStale_ * 8 > frameList_.size()) CompactFrameList();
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

void Scene::Sweep(std::vector<std::unique_ptr<Node>>& nodes) {
    for (auto it = nodes.begin(); it != nodes.end();) {
        if ((*it)->destroyed_) {
            std::unique_ptr<Node> doomed = std::move(*it);
            it = nodes.erase(it);
            doomed.reset();
        } else {
            Node& node = **it;
            if (node.pendingBelow_) {
                node.pendingBelow_ = false;
                node.RemoveDestroyedComponents();
                Sweep(node.children_);
            }
            ++it;
        }
    }
}

void Scene::FlushDestroyed() {
    if (pendingDestroy_) {
        pendingDestroy_ = false;
        Sweep(roots_);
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
    frameList_.clear();
    frameStale_ = 0;
    holes_ = 0;
    pendingDestroy_ = false;
}

}  // namespace sp
