#pragma once

#include "core/SingletonRegistry.h"
#include "core/TypeName.h"
#include "platform/log/Log.h"
#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace sp {

// A manager that lives on a scene node. The first component of a type wins; a later duplicate
// removes itself and its node when it wakes.
template <typename T>
class SingletonComponent : public Component {
public:
    static T& Instance() {
        if (!_Instance || _Instance->IsDestroyed()) {
            _Instance = Scene::Get().FindComponent<T>();
            if (!_Instance) {
                Node* node = Scene::Get().CreateRoot(ShortTypeName<T>());
                // The new component is found by its own Awake, so it does not destroy itself.
                _Instance = node->AddComponent<T>();
            }
            RegisterReset();
        }
        return *_Instance;
    }
    static bool Exists() { return _Instance != nullptr && !_Instance->IsDestroyed(); }

    ~SingletonComponent() override {
        if (_Instance == this) _Instance = nullptr;
    }

    // Subclasses that extend Awake call this first and stop when it returns false.
    void Awake() override { CheckDuplicate(); }

protected:
    // Runs the duplicate rule; false when this component destroyed itself.
    bool CheckDuplicate() {
        T& winner = Instance();
        if (&winner != this) {
            // A duplicate on the winner's own node must not take the winner down with it.
            if (winner.GetNode() == GetNode()) {
                Destroy();
            } else {
                GetNode()->Destroy();
            }
            Log::Warning("has instance destory " + ShortTypeName<T>());
            return false;
        }
        return true;
    }

private:
    static void RegisterReset() {
        if (resetRegistered_) return;
        resetRegistered_ = true;
        SingletonRegistry::Add([] {
            // The old component leaves the scene too, so the next Instance is a fresh one.
            if (_Instance && !_Instance->IsDestroyed()) _Instance->Destroy();
            _Instance = nullptr;
            resetRegistered_ = false;
        });
    }

    inline static T* _Instance = nullptr;
    inline static bool resetRegistered_ = false;
};

}  // namespace sp
