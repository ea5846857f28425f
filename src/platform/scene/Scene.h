#pragma once

#include "platform/scene/Node.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sp {

// The loaded world: the root nodes and the per-frame update of every component.
class Scene {
public:
    static Scene& Get();

    Node* CreateRoot(std::string name);
    Node* AdoptRoot(std::unique_ptr<Node> root);
    const std::vector<std::unique_ptr<Node>>& Roots() const { return roots_; }
    // Finds a node by a path whose first segment is a root's name.
    Node* Find(std::string_view path) const;

    // First live component of a type in the scene, in the order components were added.
    template <typename T>
    T* FindComponent() const {
        for (Component* c : components_)
            if (c && !c->IsDestroyed())
                if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }

    // One frame: Start where due, then Update, for every active and enabled component in the
    // order they were added; then their routines; then the tweens; then removes what was destroyed. Routines wait on
    // Time, so the host loop calls this inside FrameLoop::Step.
    void Update();
    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);
    void FlushDestroyed();

    // Marks a root node to survive Load (the start-up node, the managers).
    void DontDestroyOnLoad(Node* node);
    bool SurvivesLoad(const Node* node) const;
    // Replaces the loaded scene: every root that does not survive loads is destroyed, the new
    // roots are added.
    void Load(std::vector<std::unique_ptr<Node>> newRoots);

    // Destroys every node and drops every tween (tests start each run on an empty scene).
    void Reset();

private:
    friend class Node;
    friend class Component;
    void Register(Component* component);
    void Unregister(Component* component);
    std::unique_ptr<Node> ReleaseRoot(Node* root);
    // The component's idle or enabled flag changed.
    void DueChanged(Component* component) {
        if (component->updaterIndex_ >= 0) RefreshDue(static_cast<std::size_t>(component->updaterIndex_));
    }
    // Works out again what the pass does with an entry.
    void RefreshDue(std::size_t index) {
        const Component* c = updaters_[index].component;
        // Also resting while its node is not live (pooled objects put away), so the pass reads
        // neither the component nor its node then.
        if (!c || c->updateIdle_ || !c->updates_ || !c->enabled_ || c->destroyed_ || !c->node_ || !c->node_->live_) {
            due_[index] = Due::REST;
        } else {
            due_[index] = c->follower_ ? Due::FOLLOWER : Due::UPDATE;
        }
    }
    // A component stopped updating; its entry goes at the end of the pass.
    void LeftUpdaters(Component* component);
    // The routine list holds, in registration order, the few components that have routines.
    void JoinRoutineHosts(Component* component);
    void CompactUpdaters();
    void CompactRoutineHosts();
    // Removes the destroyed nodes and components of the flagged branches, in tree order.
    static void Sweep(std::vector<std::unique_ptr<Node>>& nodes);

    struct Updater {
        Component* component = nullptr;  // null once removed
        Node* node = nullptr;            // the component's node, fetched ahead without reading the component
    };
    // What the pass does with an entry, one byte each beside the list, so the walk and its look
    // ahead read a byte per entry and touch an entry itself only when there is work.
    enum Due : std::uint8_t {
        REST,      // removed, idle, disabled, destroyed, no longer updating or on a node not live: passed over
        UPDATE,    // called through Update
        FOLLOWER,  // a PathFollower on a live node, stepped without virtual dispatch
    };
    struct RoutineEntry {
        Component* component;  // null once removed
        std::uint64_t order;
    };

    std::vector<std::unique_ptr<Node>> roots_;
    std::vector<Component*> components_;
    // The components that update, in registration order (null once removed), so the frame pass
    // never visits the thousands that do not. Components only ever join at the end.
    // Both end in LOOK_AHEAD entries that stay null and REST, so the pass reads ahead of any
    // entry without a bound.
    static constexpr std::size_t LOOK_AHEAD = 8;
    std::vector<Updater> updaters_ = std::vector<Updater>(LOOK_AHEAD);
    std::vector<Due> due_ = std::vector<Due>(LOOK_AHEAD, Due::REST);
    std::size_t UpdaterCount() const { return updaters_.size() - LOOK_AHEAD; }
    // Entries of updaters_ that are null or no longer update.
    std::size_t updatersStale_ = 0;
    std::vector<RoutineEntry> routineHosts_;
    std::uint64_t nextOrder_ = 0;
    // The routine pass in progress: a host inserted before the cursor moves it along, so the pass
    // sees the same components as it would walking the registration order.
    bool inRoutinePass_ = false;
    std::size_t routineIndex_ = 0;
    bool pendingDestroy_ = false;
    // Null entries of components_ (removed components) since the last compaction.
    std::size_t holes_ = 0;
};

}  // namespace sp
