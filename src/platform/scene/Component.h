#pragma once

#include "platform/loop/RoutineHost.h"
#include "platform/math/Vec3.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace sp {

class Node;

// Behaviour attached to a node. The frame loop calls Start once before the first Update, then
// Update every frame while the component is enabled and its node active in the hierarchy.
class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Node* GetNode() const { return node_; }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled) {
        if (enabled != enabled_) EnabledChanged(enabled);
    }
    // Enabled, not destroyed, and on a node that is active in the hierarchy.
    bool IsActiveAndEnabled() const;
    bool IsDestroyed() const { return destroyed_; }

    // Removes this component at the end of the frame (OnDestroy runs then).
    void Destroy();

    // Routines run on this component: resumed each frame after every Update while the component is
    // enabled and its node active; stopped when the node is deactivated or the component destroyed.
    // Starting one on an inactive node is refused with a warning and gives an empty handle.
    RoutineHandle StartRoutine(Routine routine, std::string name = {});
    void StopRoutine(const RoutineHandle& handle);
    void StopRoutine(const Routine& routine);
    void StopRoutine(std::string_view name);
    void StopAllRoutines();

    virtual void Awake() {}
    virtual void Start() {}
    // A component that does not override this leaves the frame pass after its first call.
    virtual void Update();
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnDestroy() {}

    // A copy of this component's settings for a cloned node, not yet attached, or nullptr for a
    // component that is left out of clones.
    virtual std::unique_ptr<Component> Clone() const { return nullptr; }

    // Places the node this component left unplaced (Node::DeferPlacement): called once, the first
    // time anything reads or writes that node's transform afterwards.
    virtual void PlaceDeferred() {}
    // The world position that placing the node it left unplaced would set, for a reader of the
    // world position alone, and whether it can tell; the placement stays owed for everything else.
    virtual bool DeferredWorldPosition(Vec3& /*world*/) const { return false; }

protected:
    // A component whose Update has nothing to do until further notice (a mover standing still)
    // says so; the frame pass then passes over it without reading it or its node (a first Start
    // waits for it too). Woken before its turn in a frame, it runs in that turn.
    void SetUpdateIdle(bool idle);

private:
    friend class Node;
    friend class Scene;
    void TickRoutines();
    // Tells the frame pass, which passes over disabled components without reading them.
    void EnabledChanged(bool enabled);

    Node* node_ = nullptr;
    // Made on the first StartRoutine, so components without routines carry only a null pointer.
    std::unique_ptr<RoutineHost> routines_;
    bool enabled_ = true;
    bool started_ = false;
    // Takes part in the frame pass (Start, Update); routines run either way.
    bool updates_ = true;
    bool updateIdle_ = false;
    bool destroyed_ = false;
    bool destroyNotified_ = false;
    // On the scene's routine list.
    bool inRoutineHosts_ = false;
    // A PathFollower, which the frame pass steps without virtual dispatch (known once it registers).
    bool follower_ = false;
    int sceneIndex_ = -1;
    // Place on the scene's updater list, -1 when not on it.
    int updaterIndex_ = -1;
    // Registration order in the scene; the updater and routine lists are kept sorted by it.
    std::uint64_t sceneOrder_ = 0;
};

}  // namespace sp
