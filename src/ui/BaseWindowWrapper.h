#pragma once

#include "core/SingletonRegistry.h"
#include "core/TypeName.h"
#include "ui/BaseWindow.h"
#include "ui/WindowMgr.h"

namespace sp {

// A window with typed access to its single instance, which is made (closed) on first access.
template <typename T>
class BaseWindowWrapper : public BaseWindow {
public:
    // nullptr when the window cannot be made.
    static T* Instance() {
        if (!instance_) {
            instance_ = dynamic_cast<T*>(WindowMgr::Instance().GetWindow(ShortTypeName<T>()));
            // A new run makes its windows again.
            if (instance_) SingletonRegistry::Add([] { instance_ = nullptr; });
        }
        return instance_;
    }

private:
    inline static T* instance_ = nullptr;
};

}  // namespace sp
