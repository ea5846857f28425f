#include "platform/scene/Scene.h"

#include "platform/motion/PathFollower.h"
#include "platform/motion/TweenManager.h"

#include <algorithm>
#include <cstdint>

namespace sp {

namespace {
// Component::IsActiveAndEnabled, seen inline by the frame pass that asks it of every component.
bool ActiveAndEnabled(const Component& c) {
    const Node* node = c.GetNode();
    return c.Enabled() && !c.IsDestroyed() && node != nullptr && node->ActiveInHierarchy();
}
// The frame pass does little per component, so without help it waits on memory for every
// component and then for its node: it asks for the component LOOK_AHEAD entries ahead and for
// the node this many.
constexpr std::size_t PREFETCH_NODE = 4;
constexpr std::size_t CACHE_LINE = 64;
// One of two addresses by a flag, with a conditional move: the compiler makes a branch of a
// conditional expression here, which is what the look ahead avoids.
template <typename T>
const T* Pick(bool first, const T* a, const T* b) {
#if defined(__x86_64__)
    asm("test %[first], %[first]\n\tcmovnz %[a], %[b]" : [b] "+r"(b) : [first] "r"(first), [a] "r"(a) : "cc");
    return b;
#else
    const std::uintptr_t mask = -static_cast<std::uintptr_t>(first);
    return reinterpret_cast<const T*>((reinterpret_cast<std::uintptr_t>(a) & mask) |
                                      (reinterpret_cast<std::uintptr_t>(b) & ~mask));
#endif
}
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
    if (component->updates_) {
        const std::size_t index = UpdaterCount();
        component->updaterIndex_ = static_cast<int>(index);
        component->follower_ = dynamic_cast<const PathFollower*>(component) != nullptr;
        if (component->node_) component->node_->holdsUpdater_ = true;
        // The entry takes the first of the padding, which grows by one at the end.
        updaters_[index] = {component, component->node_};
        updaters_.emplace_back();
        due_.push_back(Due::REST);
        RefreshDue(index);
    }
}

void Scene::Unregister(Component* component) {
    if (component->sceneIndex_ >= 0 && component->sceneIndex_ < static_cast<int>(components_.size()) &&
        components_[static_cast<std::size_t>(component->sceneIndex_)] == component) {
        components_[static_cast<std::size_t>(component->sceneIndex_)] = nullptr;
        ++holes_;
    }
    component->sceneIndex_ = -1;
    if (component->updaterIndex_ >= 0) {
        updaters_[static_cast<std::size_t>(component->updaterIndex_)].component = nullptr;
        due_[static_cast<std::size_t>(component->updaterIndex_)] = Due::REST;
        component->updaterIndex_ = -1;
        ++updatersStale_;
    }
    if (component->inRoutineHosts_) {
        component->inRoutineHosts_ = false;
        auto it = std::lower_bound(routineHosts_.begin(), routineHosts_.end(), component->sceneOrder_,
                                   [](const RoutineEntry& e, std::uint64_t order) { return e.order < order; });
        if (it != routineHosts_.end() && it->component == component) {
            it->component = nullptr;
        }
    }
}

void Scene::LeftUpdaters(Component* component) {
    if (component->updaterIndex_ < 0) return;
    due_[static_cast<std::size_t>(component->updaterIndex_)] = Due::REST;
    ++updatersStale_;
}

void Scene::JoinRoutineHosts(Component* component) {
    if (component->inRoutineHosts_ || component->sceneIndex_ < 0) return;
    component->inRoutineHosts_ = true;
    const std::uint64_t order = component->sceneOrder_;
    auto it = std::lower_bound(routineHosts_.begin(), routineHosts_.end(), order,
                               [](const RoutineEntry& e, std::uint64_t o) { return e.order < o; });
    const auto at = static_cast<std::size_t>(it - routineHosts_.begin());
    routineHosts_.insert(it, {component, order});
    if (inRoutinePass_ && at <= routineIndex_) ++routineIndex_;
}

void Scene::CompactUpdaters() {
    const std::size_t count = UpdaterCount();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const Updater u = updaters_[i];
        Component* c = u.component;
        if (!c) continue;
        if (!c->updates_) {
            c->updaterIndex_ = -1;
            continue;
        }
        c->updaterIndex_ = static_cast<int>(kept);
        due_[kept] = due_[i];
        updaters_[kept++] = u;
    }
    updaters_.resize(kept);
    updaters_.resize(kept + LOOK_AHEAD);
    due_.resize(kept);
    due_.resize(kept + LOOK_AHEAD, Due::REST);
    updatersStale_ = 0;
}

void Scene::CompactRoutineHosts() {
    // A host whose routines have all ended leaves too; its next routine brings it back in order.
    std::erase_if(routineHosts_, [](const RoutineEntry& e) {
        if (!e.component) return true;
        if (e.component->routines_ && e.component->routines_->RunningCount() > 0) return false;
        e.component->inRoutineHosts_ = false;
        return true;
    });
}

void Scene::Update() {
    // The lists are padded by the longer look ahead.
    static_assert(PREFETCH_NODE <= LOOK_AHEAD);
    // Components added during this pass wait for the next frame.
    const std::size_t end = UpdaterCount();
    for (std::size_t i = 0; i < end; ++i) {
        // The component ahead is fetched without branching on what is due there (rest and work
        // alternate with no pattern, so that branch often went the wrong way): for a resting
        // entry the scene itself, in cache, is asked for instead. Past the end the entries are
        // null and REST, or belong to components joining during the pass, which are worth
        // fetching all the same.
        {
            const Due ahead = due_[i + LOOK_AHEAD];
            const auto* start = static_cast<const char*>(
                Pick<void>(ahead != Due::REST, updaters_[i + LOOK_AHEAD].component, this));
            // A follower's step reads only its second line; anything else reads the first.
            __builtin_prefetch(start + CACHE_LINE * (ahead == Due::FOLLOWER));
        }
        if (const Due ahead = due_[i + PREFETCH_NODE]; ahead != Due::REST) {
            const Updater& entry = updaters_[i + PREFETCH_NODE];
            if (ahead == Due::UPDATE) {
                __builtin_prefetch(&entry.node->live_);
            } else if (const auto* follower = static_cast<const PathFollower*>(entry.component); !follower->DefersPlacement()) {
                // Its step state has arrived by now: one that places its node reads the node
                // and the route around the point it walks to.
                __builtin_prefetch(&entry.node->live_);
                __builtin_prefetch(follower->NextRead());
            }
        }
        // Read afresh for every entry: an Update earlier in this pass may have woken or idled it.
        const Due due = due_[i];
        if (due == Due::REST) continue;
        const Updater& entry = updaters_[i];
        // Followers are most of the pass: stepped directly, without the virtual dispatch, on the
        // node the entry holds; a follower has no Start of its own to run first.
        if (due == Due::FOLLOWER) {
            static_cast<PathFollower*>(entry.component)->Step(entry.node, Time::DeltaTime());
            continue;
        }
        // Due means enabled, not destroyed and on a live node (kept so by every change of those),
        // which a Start of its own may change.
        Component* c = entry.component;
        if (!c->started_) {
            c->started_ = true;
            c->Start();
            if (!ActiveAndEnabled(*c)) continue;
        }
        c->Update();
    }
    // Routines resume after every Update of the frame, in the same order, up to the live end.
    inRoutinePass_ = true;
    for (routineIndex_ = 0; routineIndex_ < routineHosts_.size(); ++routineIndex_)
        if (Component* c = routineHosts_[routineIndex_].component; c && c->routines_) c->TickRoutines();
    inRoutinePass_ = false;
    TweenManager::Get().Update();
    FlushDestroyed();
    if (updatersStale_ > 0) CompactUpdaters();
    CompactRoutineHosts();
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
    // Components of nodes kept outside the scene survive; they forget their places in the lists,
    // which the next run fills anew.
    for (Component* c : components_)
        if (c) {
            c->sceneIndex_ = -1;
            c->updaterIndex_ = -1;
            c->inRoutineHosts_ = false;
        }
    components_.clear();
    updaters_.assign(LOOK_AHEAD, Updater{});
    due_.assign(LOOK_AHEAD, Due::REST);
    updatersStale_ = 0;
    routineHosts_.clear();
    holes_ = 0;
    pendingDestroy_ = false;
}

}  // namespace sp
