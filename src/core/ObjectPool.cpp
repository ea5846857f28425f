/*
 * Hands out scene objects by template name, reusing a waiting one before building another. GetObj
 * and Recycle meet in the object's name: GetObj names each object it returns
 * "<templateName>(Clone)", and Recycle files by whatever the name is then. The queues and the set
 * of waiting objects must change together, since the set is what stops a second filing. Init has
 * to run first if objects are to be parked under the pool's own node.
 */
#include "core/ObjectPool.h"

#include "core/LocalAssetMgr.h"
#include "platform/assets/NodeTemplate.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"

#include <fmt/format.h>

#include <string_view>

namespace sp {

namespace {
constexpr std::string_view CLONE_SUFFIX = "(Clone)";
}  // namespace

void ObjectPool::Init() { poolTrans = Scene::Get().CreateRoot("Pool"); }

Node* ObjectPool::Get(const std::string& path, const std::string& templateName, Node* parent, bool isReset) {
    return GetObj(path, templateName, parent, isReset);
}

Node* ObjectPool::Get(const std::string& path, const std::string& templateName, bool isReset) {
    return GetObj(path, templateName, poolTrans, isReset);
}

Node* ObjectPool::GetObj(const std::string& path, const std::string& templateName, Node* parent, bool isReset) {
    // The clone's name, put together on the stack: objects are taken many times a second.
    fmt::memory_buffer clone;
    clone.append(templateName);
    clone.append(CLONE_SUFFIX);
    // A view into the stack buffer, so it is good only within this call; the map's transparent
    // hash lets find use it without building a string.
    const std::string_view key(clone.data(), clone.size());
    Node* obj = nullptr;
    if (auto waiting = poolDic.find(key); waiting != poolDic.end() && !waiting->second.empty()) {
        obj = waiting->second.front();
        waiting->second.pop_front();
        pooled.erase(obj);
        obj->SetParent(parent, true);
    } else {
        // Templates are known by name alone, so `path` counts only on the request that loads one.
        auto known = goDic.find(templateName);
        std::shared_ptr<const NodeTemplate> tmpl;
        if (known != goDic.end()) {
            tmpl = known->second;
        } else {
            tmpl = LocalAssetMgr::Instance().Load_Template(path.empty() ? templateName : path + "/" + templateName);
            // Nothing is stored on failure, which is why a later request tries the load again.
            if (!tmpl) return nullptr;
            goDic.emplace(templateName, tmpl);
        }
        auto instance = tmpl->Instantiate();
        obj = parent ? parent->AdoptChild(std::move(instance)) : Scene::Get().AdoptRoot(std::move(instance));
    }
    // Recycle files by name, so a reused object that was renamed while in use gets its queue's
    // name back here.
    obj->SetName(key);
    if (isReset) {
        obj->SetLocalPosition(Vec3::Zero());
        obj->SetLocalEulerAngles(Vec3::Zero());
    }
    obj->SetActive(true);
    return obj;
}

Node* ObjectPool::Recycle(Node* o, bool isResetParent) {
    if (!o) return o;
    // Inserting first makes the set the test: a second Recycle returns before the queue is
    // touched.
    if (!pooled.insert(o).second) {
        Log::Warning("ObjectPool: {} is in the pool already", o->Name());
        return o;
    }
    poolDic[o->Name()].push_back(o);
    if (isResetParent) o->SetParent(poolTrans, true);
    o->SetActive(false);
    return o;
}

void ObjectPool::Clear() {
    poolDic.clear();
    pooled.clear();
    goDic.clear();
}

const Sprite* ObjectPool::GetSprite(const std::string& path, const std::string& spriteName) {
    auto& cache = Instance().sptDic;
    const std::string key = path + spriteName;
    auto it = cache.find(key);
    // An empty optional is stored for a sprite that was not found, so the miss is remembered too.
    // Map entries keep their address when others are added, so pointers returned earlier stay
    // valid.
    if (it == cache.end()) it = cache.emplace(key, LocalAssetMgr::Instance().Load_UISprite(path, spriteName)).first;
    return it->second ? &*it->second : nullptr;
}

}  // namespace sp
