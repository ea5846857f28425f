#include "platform/motion/NodeRef.h"

#include "platform/scene/Component.h"
#include "platform/scene/Node.h"

namespace sp {

namespace {

// Carries the token a node's references watch. It is owned by the node, so it is freed with the
// node however the node goes (frame-end sweep, scene reset, a detached tree dropped by its owner).
class NodeLifetime final : public Component {
public:
    NodeLifetime() : token_(std::make_shared<char>(0)) {
        // Nothing to do per frame: keep it out of the update pass.
        SetEnabled(false);
    }
    std::weak_ptr<void> Token() const { return token_; }

private:
    std::shared_ptr<char> token_;
};

}  // namespace

NodeRef::NodeRef(Node* node) : node_(node), bound_(node != nullptr) {
    if (!node || node->IsDestroyed()) return;
    auto* lifetime = node->GetComponent<NodeLifetime>();
    if (!lifetime) lifetime = node->AddComponent<NodeLifetime>();
    token_ = lifetime->Token();
}

Node* NodeRef::Get() const {
    if (token_.expired()) return nullptr;
    return node_->IsDestroyed() ? nullptr : node_;
}

}  // namespace sp
