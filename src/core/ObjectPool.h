#pragma once

#include "core/Singleton.h"
#include "platform/assets/Sprite.h"
#include "platform/memory/BlockPool.h"
#include "platform/scene/Node.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace sp {

class NodeTemplate;

// Keeps scene objects that are no longer shown so they can be reused instead of built again, the
// templates they are built from, and the interface sprites by name. An object made from template
// "X" is named "X(Clone)" and is filed under its name when recycled. Objects are never destroyed.
class ObjectPool : public Singleton<ObjectPool> {
public:
    // Creates the scene node "Pool" that holds recycled objects.
    void Init();

    // GetObj with the given parent.
    Node* Get(const std::string& path, const std::string& templateName, Node* parent, bool isReset);
    // GetObj under the "Pool" node.
    Node* Get(const std::string& path, const std::string& templateName, bool isReset);
    // The oldest recycled "<templateName>(Clone)" moved under `parent` (keeping its world place), or
    // a new instance of the template placed by its local position; the template is loaded once,
    // from "<path>/<templateName>" (just templateName when path is empty). With `isReset` the local
    // position and rotation become zero. The object comes back active, or nullptr when the template
    // cannot be loaded (the loader has logged it; the next request tries again). A null parent
    // means the scene's roots.
    Node* GetObj(const std::string& path, const std::string& templateName, Node* parent, bool isReset);
    // Files the object under its name for reuse and hides it; with `isResetParent` it moves under
    // the "Pool" node, keeping its world place. Returns the object. An object already waiting in
    // the pool is not filed twice (a warning is logged), so it can never be handed out twice.
    Node* Recycle(Node* o, bool isResetParent = true);
    Node* GetTrans() const { return poolTrans; }
    // Forgets the waiting objects and the templates; the objects themselves stay in the scene.
    void Clear();

    // The sprite of a pack by name, loaded on the first request and kept for the run; a sprite
    // that was not found stays not found (nullptr) without being looked up or logged again.
    static const Sprite* GetSprite(const std::string& path, const std::string& spriteName);

private:
    // Looked up by a name on the stack; the queues' blocks come and go as objects cycle through
    // them, so they live on the block pool.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    std::unordered_map<std::string, std::deque<Node*, PoolAllocator<Node*>>, NameHash, std::equal_to<>> poolDic;
    // Its entries come and go with every recycle: they live on the block pool.
    std::unordered_set<const Node*, std::hash<const Node*>, std::equal_to<const Node*>, PoolAllocator<const Node*>>
        pooled;
    std::unordered_map<std::string, std::shared_ptr<const NodeTemplate>> goDic;
    Node* poolTrans = nullptr;
    // Keyed by path + sprite name, joined without a separator.
    std::unordered_map<std::string, std::optional<Sprite>> sptDic;
};

}  // namespace sp
