#include "platform/scene/Node.h"

#include "platform/scene/Scene.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <stdexcept>

namespace sp {

namespace {
// Rotating by the identity or scaling by one changes nothing, so those steps are skipped: most
// parents in a scene have neither a rotation nor a scale. Compared bit for bit, which is cheaper
// than four float compares; a negative zero just takes the general path.
bool IsIdentity(const Quat& q) {
    static constexpr Quat IDENTITY;
    return std::memcmp(&q, &IDENTITY, sizeof(Quat)) == 0;
}
bool IsUnit(const Vec3& s) {
    static constexpr Vec3 ONE = Vec3::One();
    return std::memcmp(&s, &ONE, sizeof(Vec3)) == 0;
}
}  // namespace

Node::Node(std::string name) : name_(std::move(name)) {}

Node::~Node() {
    // Children first, so a component can still reach its parent while it is torn down.
    children_.clear();
    // By index: an OnDestroy may still add a component, which is retired in turn.
    for (std::size_t i = 0; i < components_.size(); ++i) Retire(*components_[i]);
    lookups_.clear();
    components_.clear();
}

void Node::Retire(Component& component) {
    component.destroyed_ = true;
    component.routines_.reset();
    if (!component.destroyNotified_) {
        component.destroyNotified_ = true;
        component.OnDestroy();
    }
    Scene::Get().Unregister(&component);
}

Node* Node::AddChild(std::string name) { return AdoptChild(std::make_unique<Node>(std::move(name))); }

Node* Node::AdoptChild(std::unique_ptr<Node> child) {
    if (!child) return nullptr;
    child->Settle();
    child->parent_ = this;
    child->Moved();
    child->RefreshLive();
    if (child->pendingBelow_ || child->destroyed_) MarkPendingUp();
    children_.push_back(std::move(child));
    return children_.back().get();
}

std::unique_ptr<Node> Node::Detach() {
    // Placed where its old parent puts it, before it leaves.
    Settle();
    if (!parent_) return Scene::Get().ReleaseRoot(this);
    // Searched from the back: a node leaving soon after it came (a pooled object handed out and
    // moved on) is among the last, so neither the search nor the erase walks the siblings.
    auto& siblings = parent_->children_;
    const auto found = std::find_if(siblings.rbegin(), siblings.rend(), [this](const auto& n) { return n.get() == this; });
    const auto it = std::prev(found.base());
    std::unique_ptr<Node> self = std::move(*it);
    siblings.erase(it);
    parent_ = nullptr;
    Moved();
    RefreshLive();
    return self;
}

void Node::SetParent(Node* parent, bool worldPositionStays) {
    if (parent != nullptr && parent == parent_) return;
    if (parent && (parent == this || parent->IsDescendantOf(this)))
        throw std::logic_error("a node cannot become a child of itself or of its descendants");
    const Vec3 worldPos = Position();
    const Quat worldRot = Rotation();
    std::unique_ptr<Node> self = Detach();
    if (!self) return;
    if (parent) {
        parent->AdoptChild(std::move(self));
    } else {
        Scene::Get().AdoptRoot(std::move(self));
    }
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
    }
}

int Node::SiblingIndex() const {
    if (!parent_) return 0;
    const auto& siblings = parent_->children_;
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return static_cast<int>(i);
    return -1;
}

void Node::SetSiblingIndex(std::size_t index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    const auto from = static_cast<std::size_t>(SiblingIndex());
    index = std::min(index, siblings.size() - 1);
    if (from == index) return;
    std::unique_ptr<Node> self = std::move(siblings[from]);
    siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(from));
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
}

void Node::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(parent_->children_.size() - 1);
}

Node* Node::Find(std::string_view path) const {
    const Node* current = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view segment = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (segment.empty()) continue;
        const Node* next = nullptr;
        for (const auto& child : current->children_) {
            if (!child->destroyed_ && child->name_ == segment) {
                next = child.get();
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
    }
    return const_cast<Node*>(current);
}

std::string Node::Path() const { return parent_ ? parent_->Path() + "/" + name_ : name_; }

bool Node::IsDescendantOf(const Node* ancestor) const {
    for (const Node* n = parent_; n; n = n->parent_)
        if (n == ancestor) return true;
    return false;
}

void Node::SetActive(bool active) {
    const bool wasActive = ActiveInHierarchy();
    active_ = active;
    RefreshLive();
    if (wasActive && !ActiveInHierarchy()) StopRoutinesBelow();
}

void Node::StopRoutinesBelow() {
    if (hadRoutines_)
        for (auto& c : components_) c->StopAllRoutines();
    for (auto& child : children_) child->StopRoutinesBelow();
}

void Node::RefreshLive() {
    const bool live = active_ && !destroyed_ && (!parent_ || parent_->live_);
    if (live == live_) return;
    live_ = live;
    if (holdsUpdater_)
        for (const auto& c : components_) Scene::Get().DueChanged(c.get());
    for (auto& child : children_) child->RefreshLive();
}

void Node::WorldTransform(Vec3& position, Quat& rotation, Vec3& scale) const {
    if (!worldValid_) {
        // A node with a valid world transform has valid ancestors: compose from the highest
        // stale one down, each from its parent's.
        for (;;) {
            const Node* stale = this;
            while (stale->parent_ && !stale->parent_->worldValid_) stale = stale->parent_;
            stale->ComposeWorld();
            if (stale == this) break;
        }
    }
    position = worldPosition_;
    rotation = worldRotation_;
    scale = worldScale_;
}

void Node::SettleDeferred() const {
    // Cleared first: the placer places through this node's own setters.
    Component* placer = deferredPlacer_;
    deferredPlacer_ = nullptr;
    placer->PlaceDeferred();
}

Vec3 Node::OwedPosition(const Vec3& world) const {
    // The operations SetPositionAndRotation and then WorldTransform would do, with nothing kept:
    // any other read or write places the node first. Under a plain parent the scale by one and
    // the identity turn change nothing and are left out.
    if (!parent_) return world;
    if (parent_->PlainWorld()) {
        const Vec3 local = world - parent_->worldPosition_;
        return parent_->worldPosition_ + local;
    }
    Vec3 parentPosition, parentScale;
    Quat parentRotation;
    parent_->WorldTransform(parentPosition, parentRotation, parentScale);
    const Vec3 local = InverseTransformPoint(world, parentPosition, parentRotation, parentScale);
    return PositionUnder(local, parentPosition, parentRotation, parentScale);
}

Vec3 Node::PositionUnder(const Vec3& local, const Vec3& position, const Quat& rotation, const Vec3& scale) {
    // position = parent position + parent rotation * (local position scaled by the parent scale).
    const Vec3 scaled = local.Scaled(scale);
    return IsIdentity(rotation) ? position + scaled : position + rotation * scaled;
}

void Node::ComposeWorld() const {
    Settle();
    worldValid_ = true;
    if (!parent_) {
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
        worldPlain_ = IsIdentity(worldRotation_) && IsUnit(worldScale_);
        return;
    }
    parent_->childWorldValid_ = true;
    const Vec3& scale = parent_->worldScale_;
    worldPosition_ = PositionUnder(localPosition_, parent_->worldPosition_, parent_->worldRotation_, scale);
    if (IsIdentity(parent_->worldRotation_)) {
        worldRotation_ = localRotation_;
    } else {
        worldRotation_ = IsIdentity(localRotation_) ? parent_->worldRotation_ : parent_->worldRotation_ * localRotation_;
    }
    worldScale_ = scale.Scaled(localScale_);
    worldPlain_ = IsIdentity(worldRotation_) && IsUnit(worldScale_);
}

void Node::InvalidateChildren() {
    childWorldValid_ = false;
    for (auto& child : children_) child->Moved();
}

Vec3 Node::Position() const {
    // A mover's own reads of where it is (a slider's height) need no turn worked out.
    if (deferredPlacer_) [[unlikely]]
        if (Vec3 world; deferredPlacer_->DeferredWorldPosition(world)) return OwedPosition(world);
    if (!parent_) return LocalPosition();
    if (worldValid_) return worldPosition_;
    Vec3 position, scale;
    Quat rotation;
    WorldTransform(position, rotation, scale);
    return position;
}

Quat Node::Rotation() const {
    if (!parent_) return LocalRotation();
    Vec3 position, scale;
    Quat rotation;
    WorldTransform(position, rotation, scale);
    return rotation;
}

Vec3 Node::LossyScale() const {
    if (!parent_) return localScale_;
    Vec3 position, scale;
    Quat rotation;
    WorldTransform(position, rotation, scale);
    return scale;
}

Vec3 Node::TransformPoint(const Vec3& local) const {
    Vec3 position, scale;
    Quat rotation;
    WorldTransform(position, rotation, scale);
    const Vec3 scaled = local.Scaled(scale);
    return position + (IsIdentity(rotation) ? scaled : rotation * scaled);
}

Vec3 Node::InverseTransformPoint(const Vec3& world) const {
    Vec3 position, scale;
    Quat rotation;
    WorldTransform(position, rotation, scale);
    return InverseTransformPoint(world, position, rotation, scale);
}

Vec3 Node::InverseTransformPoint(const Vec3& world, const Vec3& position, const Quat& rotation, const Vec3& scale) {
    const Vec3 offset = world - position;
    const Vec3 unrotated = IsIdentity(rotation) ? offset : rotation.Inverse() * offset;
    if (IsUnit(scale)) return unrotated;
    auto safeDiv = [](float v, float s) { return s != 0 ? v / s : 0.0f; };
    return {safeDiv(unrotated.x, scale.x), safeDiv(unrotated.y, scale.y), safeDiv(unrotated.z, scale.z)};
}

Quat Node::InverseRotate(const Quat& world, const Quat& parentRotation) {
    return IsIdentity(parentRotation) ? world : parentRotation.Inverse() * world;
}

void Node::SetPositionComposed(const Vec3& world) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

void Node::SetRotation(const Quat& world) {
    Settle();
    SetLocalRotation(parent_ ? InverseRotate(world, parent_->Rotation()) : world);
}

void Node::SetPositionAndRotationComposed(const Vec3& position, const Quat& rotation) {
    Moved();
    if (!parent_) {
        localPosition_ = position;
        localRotation_ = rotation;
        return;
    }
    // The parent's world transform does not depend on this node: composed once for both.
    Vec3 parentPosition, parentScale;
    Quat parentRotation;
    parent_->WorldTransform(parentPosition, parentRotation, parentScale);
    localPosition_ = InverseTransformPoint(position, parentPosition, parentRotation, parentScale);
    localRotation_ = InverseRotate(rotation, parentRotation);
}

std::unique_ptr<Node> Node::Clone() const {
    std::vector<std::pair<const Node*, Node*>> copies;
    auto copyTree = [&copies](const Node& from, auto& self) -> std::unique_ptr<Node> {
        from.Settle();
        auto to = std::make_unique<Node>(from.name_);
        to->active_ = from.active_;
        to->RefreshLive();
        to->localPosition_ = from.localPosition_;
        to->localRotation_ = from.localRotation_;
        to->localScale_ = from.localScale_;
        copies.emplace_back(&from, to.get());
        for (const auto& child : from.children_)
            if (!child->destroyed_) to->AdoptChild(self(*child, self));
        return to;
    };
    std::unique_ptr<Node> root = copyTree(*this, copyTree);
    for (const auto& [from, to] : copies) {
        for (const auto& component : from->components_) {
            if (component->destroyed_) continue;
            std::unique_ptr<Component> copy = component->Clone();
            if (!copy) continue;
            copy->SetEnabled(component->Enabled());
            copy->updates_ = component->updates_;
            to->Attach(std::move(copy));
        }
    }
    return root;
}

void Node::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->node_ = this;
    components_.push_back(std::move(component));
    lookups_.clear();
    Scene::Get().Register(raw);
    raw->Awake();
}

void Node::Destroy() {
    if (destroyed_) return;
    MarkDestroyed();
    MarkPendingUp();
    Scene::Get().pendingDestroy_ = true;
}

void Node::MarkPendingUp() {
    // A flagged node has flagged ancestors unless the sweep is on its way down to it.
    for (Node* n = this; n && !n->pendingBelow_; n = n->parent_) n->pendingBelow_ = true;
}

void Node::MarkDestroyed() {
    destroyed_ = true;
    live_ = false;
    for (auto& c : components_) {
        c->destroyed_ = true;
        Scene::Get().DueChanged(c.get());
    }
    for (auto& child : children_) child->MarkDestroyed();
}

void Node::RemoveDestroyedComponents() {
    if (deferredPlacer_ && deferredPlacer_->destroyed_) SettleDeferred();
    for (auto it = components_.begin(); it != components_.end();) {
        if ((*it)->destroyed_) {
            // Out of the list before OnDestroy, which may add components to this node.
            std::unique_ptr<Component> doomed = std::move(*it);
            it = components_.erase(it);
            lookups_.clear();
            const auto index = it - components_.begin();
            Retire(*doomed);
            doomed.reset();
            it = components_.begin() + index;
        } else {
            ++it;
        }
    }
}

}  // namespace sp
