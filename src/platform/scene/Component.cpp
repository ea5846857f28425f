/*
 * Keeps a component's flags and routines in step with the scene's frame pass. Each change is
 * stored in a flag first and then reported to the scene, while Destroy only marks and Node::Retire
 * tears down later. The routine host is made on demand, so stopping before any start does nothing.
 */
#include "platform/scene/Component.h"

#include "platform/log/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace sp {

bool Component::IsActiveAndEnabled() const {
    return enabled_ && !destroyed_ && node_ != nullptr && node_->ActiveInHierarchy();
}

void Component::Update() {
    updates_ = false;
    Scene::Get().LeftUpdaters(this);
}

void Component::EnabledChanged(bool enabled) {
    enabled_ = enabled;
    Scene::Get().DueChanged(this);
}

void Component::SetUpdateIdle(bool idle) {
    updateIdle_ = idle;
    Scene::Get().DueChanged(this);
}

void Component::Destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    // The sweep skips branches without this flag, so the component would stay attached without it.
    if (node_) node_->MarkPendingUp();
    Scene& scene = Scene::Get();
    scene.pendingDestroy_ = true;
    scene.DueChanged(this);
}

RoutineHandle Component::StartRoutine(Routine routine, std::string name) {
    if (destroyed_ || node_ == nullptr || !node_->ActiveInHierarchy()) {
        Log::Warning("Routine {} not started: node {} is inactive", name, node_ ? node_->Path() : std::string());
        return {};
    }
    if (!routines_) {
        routines_ = std::make_unique<RoutineHost>();
        // Node::StopRoutinesBelow passes over nodes without this flag, so deactivating the node
        // would not end these routines at once.
        node_->hadRoutines_ = true;
    }
    Scene::Get().JoinRoutineHosts(this);
    return routines_->Start(std::move(routine), std::move(name));
}

void Component::StopRoutine(const RoutineHandle& handle) {
    if (routines_) routines_->Stop(handle);
}

void Component::StopRoutine(const Routine& routine) {
    if (routines_) routines_->Stop(routine);
}

void Component::StopRoutine(std::string_view name) {
    if (routines_) routines_->Stop(name);
}

void Component::StopAllRoutines() {
    if (routines_) routines_->StopAll();
}

void Component::TickRoutines() {
    if (!routines_) return;
    // Reparenting under an inactive node also ends routines; this catches it on the next pass.
    if (node_ == nullptr || !node_->ActiveInHierarchy()) {
        routines_->StopAll();
    } else if (IsActiveAndEnabled()) {
        // A disabled component on a live node reaches neither branch: its routines keep their
        // place and resume once it is enabled.
        routines_->Tick();
    }
}

}  // namespace sp
