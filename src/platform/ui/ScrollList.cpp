/*
 * Stacks a list's items along one axis and slides their container to scroll. LayoutItems places
 * the items and sizes the content; the scrolling methods turn a fraction or a distance into one
 * offset in canvas units, limited by ScrollRange, and ApplyOffset moves the content by it. The
 * order matters: the range comes from the content's size, so items must be laid out before a
 * position means anything.
 */
#include "platform/ui/ScrollList.h"

#include "platform/scene/Node.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace sp {

Node* ScrollList::Content() const { return GetNode() ? GetNode()->Find("Content") : nullptr; }

void ScrollList::LayoutItems() {
    Node* content = Content();
    auto* contentRect = content ? content->GetComponent<RectTransform>() : nullptr;
    if (!contentRect) return;
    // Items hang from the content's top (or left) edge, which hangs from the viewport's.
    if (vertical) {
        contentRect->anchorMin = {0, 1};
        contentRect->anchorMax = {1, 1};
        contentRect->pivot = {0.5f, 1};
    } else {
        contentRect->anchorMin = {0, 0};
        contentRect->anchorMax = {0, 1};
        contentRect->pivot = {0, 0.5f};
    }
    // Runs along the list to where the next item starts. With padding 10, spacing 5 and two items
    // 40 tall with pivot 0.5, the pivots land at -30 and -75 and the content is 105 long.
    float along = padding;
    bool first = true;
    for (const auto& child : content->Children()) {
        if (!child->ActiveSelf() || child->IsDestroyed()) continue;
        auto* item = child->GetComponent<RectTransform>();
        if (!item) continue;
        if (!first) along += spacing;
        first = false;
        const Vec2 size = item->Size();
        if (vertical) {
            item->anchorMin = item->anchorMax = {0.5f, 1};
            item->SetAnchoredPosition({0, -(along + size.y * (1 - item->pivot.y))});
            along += size.y;
        } else {
            item->anchorMin = item->anchorMax = {0, 0.5f};
            item->SetAnchoredPosition({along + size.x * item->pivot.x, 0});
            along += size.x;
        }
    }
    along += padding;
    if (vertical) {
        // The content's anchors span the viewport's width, so a zero here matches it; they
        // coincide vertically, so the delta is the whole length.
        contentRect->sizeDelta = {0, along};
    } else {
        contentRect->sizeDelta = {along, 0};
    }
    // Fits the old offset to the new range: 80 becomes 50 if the range is now 50, while 30 stays
    // 30.
    SetNormalizedPosition(NormalizedPosition());
}

float ScrollList::ScrollRange() const {
    const Node* content = Content();
    const auto* contentRect = content ? content->GetComponent<RectTransform>() : nullptr;
    const auto* viewport = GetNode()->GetComponent<RectTransform>();
    if (!contentRect || !viewport) return 0;
    const float length = vertical ? contentRect->Size().y : contentRect->Size().x;
    const float view = vertical ? viewport->Size().y : viewport->Size().x;
    return std::max(0.0f, length - view);
}

float ScrollList::NormalizedPosition() const {
    const float range = ScrollRange();
    return range > 0 ? std::clamp(offset_ / range, 0.0f, 1.0f) : 0.0f;
}

void ScrollList::SetNormalizedPosition(float position) {
    offset_ = std::clamp(position, 0.0f, 1.0f) * ScrollRange();
    ApplyOffset();
}

void ScrollList::ScrollBy(float delta) {
    offset_ = std::clamp(offset_ + delta, 0.0f, ScrollRange());
    ApplyOffset();
}

void ScrollList::ApplyOffset() {
    Node* content = Content();
    auto* contentRect = content ? content->GetComponent<RectTransform>() : nullptr;
    if (!contentRect) return;
    // Scrolling toward the end moves a vertical list's content up and a horizontal one's left.
    contentRect->SetAnchoredPosition(vertical ? Vec2{0, offset_} : Vec2{-offset_, 0});
}

}  // namespace sp
