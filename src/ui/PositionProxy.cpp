/*
 * Spaces a node's children along z from a copy of the first child's position, which itself stays
 * where it is.
 */
#include "ui/PositionProxy.h"

#include "platform/scene/Node.h"

namespace sp {

void PositionProxy::SetAllToLine() {
    const auto& children = GetNode()->Children();
    if (children.empty()) return;
    const Vec3 first = children.front()->Position();
    for (std::size_t i = 0; i < children.size(); ++i)
        children[i]->SetPosition(first + Vec3{0, 0, Internal * static_cast<float>(i)});
}

}  // namespace sp
