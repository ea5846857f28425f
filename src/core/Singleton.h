#pragma once

#include "core/SingletonRegistry.h"

#include <memory>

namespace sp {

// Marks a plain-object manager.
class ISingleton {};

// A plain-object manager, created on first use and kept for the whole run.
template <typename T>
class Singleton : public ISingleton {
public:
    static T& Instance() {
        if (!_instance) {
            _instance = std::make_unique<T>();
            SingletonRegistry::Add([] { _instance.reset(); });
        }
        return *_instance;
    }
    static bool Exists() { return _instance != nullptr; }

protected:
    Singleton() = default;

private:
    inline static std::unique_ptr<T> _instance;
};

}  // namespace sp
