#pragma once

#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"
#include "platform/scene/Component.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace sp {

// A scene node: a name, a parent, ordered children it owns, a transform, an active flag and the
// components it owns.
class alignas(64) Node {
public:
    explicit Node(std::string name = "Node");
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    const std::string& Name() const { return name_; }
    // Into the name's own storage: renaming a pooled node allocates nothing once it has held a name as long.
    void SetName(std::string_view name) { name_.assign(name); }

    // Hierarchy ------------------------------------------------------------------------------
    Node* Parent() const { return parent_; }
    Node* AddChild(std::string name);
    // Takes ownership of a detached node and appends it as the last child.
    Node* AdoptChild(std::unique_ptr<Node> child);
    // Moves a node of the scene under another parent (nullptr: to the scene's roots), keeping its
    // world transform when asked. A node owned outside the scene is placed with AdoptChild.
    void SetParent(Node* parent, bool worldPositionStays = false);
    // Releases this node from its parent or from the scene roots.
    std::unique_ptr<Node> Detach();

    // Room for that many children, so a pooled node that takes children later allocates nothing then.
    void ReserveChildren(std::size_t count) { children_.reserve(count); }
    std::size_t ChildCount() const { return children_.size(); }
    Node* Child(std::size_t index) const { return children_.at(index).get(); }
    const std::vector<std::unique_ptr<Node>>& Children() const { return children_; }
    int SiblingIndex() const;
    void SetSiblingIndex(std::size_t index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }

    // Finds a descendant by a "/"-separated path of child names ("a/b/c"); nullptr when absent.
    Node* Find(std::string_view path) const;
    // The "/"-separated path from the root down to this node.
    std::string Path() const;
    bool IsDescendantOf(const Node* ancestor) const;

    // Active flags ---------------------------------------------------------------------------
    bool ActiveSelf() const { return active_; }
    bool ActiveInHierarchy() const { return live_; }
    // Deactivating ends the routines of every component at and below this node.
    void SetActive(bool active);

    // Transform ------------------------------------------------------------------------------
    const Vec3& LocalPosition() const {
        Settle();
        return localPosition_;
    }
    const Quat& LocalRotation() const {
        Settle();
        return localRotation_;
    }
    // A placement moves and turns, it never scales.
    const Vec3& LocalScale() const { return localScale_; }
    Vec3 LocalEulerAngles() const { return LocalRotation().EulerAngles(); }
    void SetLocalPosition(const Vec3& p) {
        Settle();
        localPosition_ = p;
        Moved();
    }
    void SetLocalRotation(const Quat& q) {
        Settle();
        localRotation_ = q;
        Moved();
    }
    void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(Quat::Euler(degrees)); }
    void SetLocalScale(const Vec3& s) {
        localScale_ = s;
        Moved();
    }

    Vec3 Position() const;
    Quat Rotation() const;
    Vec3 LossyScale() const;
    Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetPosition(const Vec3& world) {
        Settle();
        // Under a parent that neither turns nor scales, the local position is the offset from it.
        if (parent_ && parent_->PlainWorld()) {
            SetLocalPosition(world - parent_->worldPosition_);
        } else {
            SetPositionComposed(world);
        }
    }
    void SetRotation(const Quat& world);
    // Both at once, composing the parent's world transform only once.
    void SetPositionAndRotation(const Vec3& position, const Quat& rotation) {
        Settle();
        if (parent_ && parent_->PlainWorld()) {
            Moved();
            localPosition_ = position - parent_->worldPosition_;
            localRotation_ = rotation;
        } else {
            SetPositionAndRotationComposed(position, rotation);
        }
    }
    void SetEulerAngles(const Vec3& degrees) { SetRotation(Quat::Euler(degrees)); }
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 Forward() const { return Rotation() * Vec3::Forward(); }

    // A mover whose node nobody looks at for now (its world is off screen) may leave placing it:
    // `placer`, a component of this node, is then asked to place it (Component::PlaceDeferred) the
    // first time the node's transform is read or written, or a descendant's world is composed, so
    // every reader sees what placing it at once would have left (a reader of the world position
    // alone may get just the position, Component::DeferredWorldPosition, the rest staying owed).
    // The placer works the placement out from its own state alone, and settles the node before
    // that state changes otherwise.
    void DeferPlacement(Component* placer) {
        if (deferredPlacer_ == placer) return;
        Settle();
        deferredPlacer_ = placer;
        Moved();
    }
    bool PlacementOwedBy(const Component* placer) const { return deferredPlacer_ == placer; }
    // The placer places the node itself now, which overwrites all the owed placement would set.
    void WaivePlacement(const Component* placer) {
        if (deferredPlacer_ == placer) deferredPlacer_ = nullptr;
    }
    // Carries out a deferred placement now, if one is owed.
    void Settle() const {
        if (deferredPlacer_) [[unlikely]]
            SettleDeferred();
    }

    // Components -----------------------------------------------------------------------------
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        // A type with neither a Start nor an Update of its own stays out of the frame pass.
        using Hook = void (Component::*)();
        component->updates_ = !std::is_same_v<decltype(&T::Update), Hook> || !std::is_same_v<decltype(&T::Start), Hook>;
        Attach(std::move(component));
        return raw;
    }
    template <typename T>
    T* GetComponent() const {
        // Drawing and press routing ask every node for the same few types each frame: the answer
        // is remembered until a component is added or removed.
        const std::type_info* type = &typeid(T);
        for (Lookup& l : lookups_)
            if (l.type == type) {
                if (!l.owner || !l.owner->IsDestroyed()) return static_cast<T*>(l.found);
                l = Lookup{type, nullptr, nullptr};
                for (const auto& c : components_)
                    if (!c->IsDestroyed())
                        if (auto* t = dynamic_cast<T*>(c.get())) {
                            l = Lookup{type, c.get(), t};
                            break;
                        }
                return static_cast<T*>(l.found);
            }
        Lookup found{type, nullptr, nullptr};
        for (const auto& c : components_)
            if (!c->IsDestroyed())
                if (auto* t = dynamic_cast<T*>(c.get())) {
                    found = Lookup{type, c.get(), t};
                    break;
                }
        lookups_.push_back(found);
        return static_cast<T*>(found.found);
    }
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (const auto& child : children_)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        if (includeInactive || ActiveInHierarchy()) CollectComponents(found, includeInactive);
        return found;
    }
    // The components GetComponentsInChildren finds, in its order, handed one by one to `visit`
    // without making a list; `visit` must not add or remove nodes or components.
    template <typename T, typename Visit>
    void ForEachComponentInChildren(bool includeInactive, Visit&& visit) const {
        if (includeInactive || ActiveInHierarchy()) VisitComponents<T>(visit, includeInactive);
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // A detached deep copy of this node and its live descendants: names, active flags, transforms,
    // and the components that can be copied (Component::Clone). The whole tree exists before any
    // copied component is attached, as when a template is instantiated.
    std::unique_ptr<Node> Clone() const;

    // Lifetime -------------------------------------------------------------------------------
    // Marks this node and everything below it destroyed; it is removed at the end of the frame.
    void Destroy();
    bool IsDestroyed() const { return destroyed_; }

private:
    // The remembered world transform holds, with no rotation and a scale of one: the space below
    // is the world's, shifted.
    bool PlainWorld() const { return worldValid_ && worldPlain_; }
    void SetPositionComposed(const Vec3& world);
    void SetPositionAndRotationComposed(const Vec3& position, const Quat& rotation);
    // World position, rotation and lossy scale: remembered until this node or an ancestor moves
    // or is re-parented, then composed again from the parent's with the same operations.
    void WorldTransform(Vec3& position, Quat& rotation, Vec3& scale) const;
    void ComposeWorld() const;
    void SettleDeferred() const;
    // The world position a node owed its placement is found at once placed, given the world
    // position its placer sets: composed again from the local position that setting it leaves.
    Vec3 OwedPosition(const Vec3& world) const;
    // The world position of a point at `local` under a parent with that world transform.
    static Vec3 PositionUnder(const Vec3& local, const Vec3& position, const Quat& rotation, const Vec3& scale);
    // Forgets the remembered world transform here and below. A node whose world is stale has
    // stale descendants too, so the walk stops at the first one already stale; and it visits the
    // children only if one of them has composed its world since they were last made stale.
    void Moved() {
        if (!worldValid_) return;
        worldValid_ = false;
        if (childWorldValid_) InvalidateChildren();
    }
    void InvalidateChildren();
    // A world point in the space of a node with that world transform.
    static Vec3 InverseTransformPoint(const Vec3& world, const Vec3& position, const Quat& rotation, const Vec3& scale);
    // A world rotation relative to a parent with that world rotation.
    static Quat InverseRotate(const Quat& world, const Quat& parentRotation);

    friend class Scene;
    friend class Component;
    void Attach(std::unique_ptr<Component> component);
    void MarkDestroyed();
    // Works out again whether this node is live, and below it where that changes.
    void RefreshLive();
    // Flags this node and its ancestors as holding something destroyed, for the end-of-frame sweep.
    void MarkPendingUp();
    void RemoveDestroyedComponents();
    // Ends a component's routines and runs its OnDestroy, once, before it is freed.
    static void Retire(Component& component);
    void StopRoutinesBelow();
    template <typename T>
    void CollectComponents(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !active_) return;
        for (const auto& c : components_)
            if (!c->IsDestroyed())
                if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
        for (const auto& child : children_) child->CollectComponents(found, includeInactive);
    }
    template <typename T, typename Visit>
    void VisitComponents(Visit& visit, bool includeInactive) const {
        if (!includeInactive && !active_) return;
        for (const auto& c : components_)
            if (!c->IsDestroyed())
                if (auto* t = dynamic_cast<T*>(c.get())) visit(t);
        for (const auto& child : children_) child->template VisitComponents<T>(visit, includeInactive);
    }

    // The parent, the transform and the flags share the node's first cache line (a node starts
    // on a line boundary): the frame pass and every mover read them together.
    Node* parent_ = nullptr;
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_ = Vec3::One();
    bool active_ = true;
    bool destroyed_ = false;
    // Active, not destroyed, and so are all its ancestors: kept up to date by every change of
    // those, since the frame asks it of every component.
    bool live_ = true;
    // This node or something below it was destroyed since the last sweep passed here; the sweep
    // skips the branches without it.
    bool pendingBelow_ = false;
    // One of its components takes part in the frame pass, where it is passed over while this
    // node is not live (the flag read with it, on this line).
    bool holdsUpdater_ = false;
    mutable bool worldValid_ = false;
    mutable bool worldPlain_ = false;
    // A child may hold a valid world transform: set by a child's compose, cleared when the
    // children are made stale.
    mutable bool childWorldValid_ = false;
    // The component owing this node its placement (DeferPlacement); while set, the world
    // transform is not valid, so every world read composes and settles first.
    mutable Component* deferredPlacer_ = nullptr;
    bool survivesLoad_ = false;
    mutable Vec3 worldPosition_;
    mutable Quat worldRotation_;
    mutable Vec3 worldScale_;
    // The children, the components and whether routines ever ran here share the node's third
    // line: switching a branch off reads them for every node below, and needs no component of
    // a node where none ever ran a routine.
    alignas(64) std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool hadRoutines_ = false;
    std::string name_;
    // Remembered answers of GetComponent: the type asked for, the component found (or none) and
    // the pointer to it as that type.
    struct Lookup {
        const std::type_info* type;
        const Component* owner;
        void* found;
    };
    mutable std::vector<Lookup> lookups_;
};

}  // namespace sp
