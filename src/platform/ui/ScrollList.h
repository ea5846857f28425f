#pragma once

#include "platform/scene/Component.h"

namespace sp {

class Node;

// A scrolling list on a viewport node: its child "Content" holds the items, which are stacked
// from the top (vertical) or from the left (horizontal) with a gap between them. Only the part
// of the content inside the viewport is shown and takes presses.
class ScrollList : public Component {
public:
    bool vertical = true;
    float spacing = 0;
    float padding = 0;

    Node* Content() const;
    // Stacks the active items in order and sizes the content around them.
    void LayoutItems();
    // How far the content can move: its length beyond the viewport's, 0 when it fits.
    float ScrollRange() const;
    // 0: the first items in view; 1: the last ones.
    float NormalizedPosition() const;
    void SetNormalizedPosition(float position);
    // Moves by canvas units toward the end (positive) or the start, stopping at either end.
    void ScrollBy(float delta);

private:
    float offset_ = 0;
    void ApplyOffset();
};

}  // namespace sp
