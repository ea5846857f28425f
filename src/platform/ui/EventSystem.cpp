/*
 * Turns screen points into presses and scrolls. Raycast goes through the canvases front to back
 * and returns the first node that catches the point; HandlerOf climbs from there to the nearest
 * active control. PressDown keeps that control in held, and PressMove and PressUp act on it until
 * the release, so a press stays with one control wherever the pointer goes. Scroll climbs from the
 * hit too, looking for a list instead.
 */
#include "platform/ui/EventSystem.h"

#include "platform/scene/Node.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RaycastFilter.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollList.h"
#include "platform/ui/Selectable.h"

namespace sp {

namespace {

bool IgnoresPresses(const Node& node) {
    for (const auto& c : node.Components())
        if (auto* group = dynamic_cast<const CanvasGroup*>(c.get()))
            if (group->Enabled() && !group->IsDestroyed() && !group->BlocksRaycasts()) return true;
    return false;
}

bool FilterLetsThrough(const Node& node, const Vec2& point) {
    for (const auto& c : node.Components())
        if (auto* filter = dynamic_cast<const RaycastFilter*>(c.get()))
            if (filter->Enabled() && !filter->IsDestroyed() && !filter->IsRaycastLocationValid(point)) return true;
    return false;
}

// The first graphic that passes the checks decides, by the node's rectangle. A filter affects this
// node alone, as HitBelow has already tried the children.
bool CatchesPress(const Node& node, const Vec2& point) {
    if (FilterLetsThrough(node, point)) return false;
    for (const auto& c : node.Components()) {
        auto* graphic = dynamic_cast<const Graphic*>(c.get());
        if (!graphic || !graphic->Enabled() || graphic->IsDestroyed() || !graphic->RaycastTarget()) continue;
        // A bar filled to nothing shows nothing, so there is nothing to press.
        if (auto* image = dynamic_cast<const Image*>(graphic); image && image->Type() == ImageType::Filled &&
                                                                image->FillAmount() <= 0)
            continue;
        UiMatrix inverse;
        // Without an inverse, as with a scale of zero, the point has no local position, so the
        // node is missed.
        if (!RectTransform::LocalToCanvas(&node).Invert(inverse)) return false;
        return RectTransform::LocalRect(&node).Contains(inverse.Apply(point));
    }
    return false;
}

bool Inside(const Node& node, const Vec2& point) {
    UiMatrix inverse;
    return RectTransform::LocalToCanvas(&node).Invert(inverse) &&
           RectTransform::LocalRect(&node).Contains(inverse.Apply(point));
}

Node* HitBelow(Node& node, const Vec2& point) {
    // This drops the whole subtree, so a group further down cannot turn presses back on.
    if (!node.ActiveSelf() || node.IsDestroyed() || IgnoresPresses(node)) return nullptr;
    // A scrolling list shows (and lets presses reach) only what lies inside its viewport.
    const bool clips = node.GetComponent<ScrollList>() != nullptr;
    if (!clips || Inside(node, point)) {
        const auto& children = node.Children();
        // The last sibling is tried first, and children before their parent, so it wins where they
        // overlap.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if (Node* hit = HitBelow(**it, point)) return hit;
    }
    return CatchesPress(node, point) ? &node : nullptr;
}

}  // namespace

Node* EventSystem::Raycast(const Vec2& screen) {
    const Vec2 point = Canvas::ScreenToCanvas(screen);
    for (Canvas* canvas : Canvas::FrontToBack()) {
        Node* node = canvas->GetNode();
        if (!canvas->IsActiveAndEnabled()) continue;
        if (Node* hit = HitBelow(*node, point)) return hit;
    }
    return nullptr;
}

Selectable* EventSystem::HandlerOf(Node* hit) {
    for (Node* n = hit; n; n = n->Parent())
        for (const auto& c : n->Components())
            if (auto* control = dynamic_cast<Selectable*>(c.get()); control && control->IsActiveAndEnabled())
                return control;
    return nullptr;
}

namespace {
Selectable* held = nullptr;

// Compares controls rather than nodes, so a hit on a button's child label still counts as over the
// button.
bool Over(Selectable* control, const Vec2& screen) {
    Node* hit = EventSystem::Raycast(screen);
    return hit && EventSystem::HandlerOf(hit) == control;
}
}  // namespace

bool EventSystem::PressDown(const Vec2& screen) {
    // A press that never got its release ends here without a click.
    if (held) held->OnPointerUp();
    held = nullptr;
    Node* hit = Raycast(screen);
    if (!hit) return false;
    // A hit with no control above it holds nothing but still counts as taken.
    held = HandlerOf(hit);
    if (held) held->OnPointerDown();
    return true;
}

void EventSystem::PressMove(const Vec2& screen) {
    if (!held) return;
    const bool over = Over(held, screen);
    if (over != held->IsPressed()) held->OnPointerOver(over);
}

void EventSystem::PressUp(const Vec2& screen) {
    Selectable* control = held;
    if (!control) return;
    // Cleared before the callbacks, so a press started inside one of them is not wiped afterwards.
    held = nullptr;
    // Tested before OnPointerUp, which may change what lies under the point.
    const bool over = Over(control, screen);
    control->OnPointerUp();
    if (over) control->OnPointerClick();
}

bool EventSystem::Press(const Vec2& screen) {
    const bool taken = PressDown(screen);
    PressUp(screen);
    return taken;
}

Selectable* EventSystem::Held() { return held; }

// A held control must be forgotten before it is freed, or the next move or release would use a
// dangling pointer.
void EventSystem::Forget(const Selectable* control) {
    if (held == control) held = nullptr;
}

bool EventSystem::Scroll(const Vec2& screen, float delta) {
    for (Node* n = Raycast(screen); n; n = n->Parent())
        if (auto* list = n->GetComponent<ScrollList>(); list && list->IsActiveAndEnabled()) {
            list->ScrollBy(delta);
            return true;
        }
    return false;
}

}  // namespace sp
