#pragma once

#include <memory>

namespace sp {

class Node;

// A non-owning reference to a node that knows when the node is gone: Get() is nullptr once the node
// is destroyed (marked or freed), so code that outlives a node never touches freed memory.
class NodeRef {
public:
    NodeRef() = default;
    explicit NodeRef(Node* node);

    Node* Get() const;
    bool Alive() const { return Get() != nullptr; }
    // Whether this reference was made for a node at all (alive or not).
    bool Bound() const { return bound_; }

private:
    Node* node_ = nullptr;
    std::weak_ptr<void> token_;
    bool bound_ = false;
};

}  // namespace sp
