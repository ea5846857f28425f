#pragma once

#include "platform/scene/Component.h"

#include <algorithm>

namespace sp {

class Node;

// The transparency of a node and everything below it, and whether its controls take presses.
class CanvasGroup : public Component {
public:
    float Alpha() const { return alpha_; }
    void SetAlpha(float alpha) { alpha_ = std::clamp(alpha, 0.0f, 1.0f); }
    // False: controls below neither react nor stop presses.
    bool BlocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool blocks) { blocksRaycasts_ = blocks; }
    // False: controls below stop presses but do not react to them.
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }

    // The product of the alphas of every enabled group at and above the node.
    static float EffectiveAlpha(const Node* node);

private:
    float alpha_ = 1;
    bool blocksRaycasts_ = true;
    bool interactable_ = true;
};

}  // namespace sp
