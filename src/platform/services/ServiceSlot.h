#pragma once

namespace sp {

// The one installed implementation of an engine service, falling back to a built-in one
// (the headless or logging version) while nothing is installed.
template <typename Interface, typename BuiltIn>
class ServiceSlot {
public:
    static Interface& Get() { return current ? *current : Fallback(); }
    // nullptr goes back to the built-in implementation.
    static void Set(Interface* service) { current = service; }

private:
    static BuiltIn& Fallback() {
        static BuiltIn builtIn;
        return builtIn;
    }
    inline static Interface* current = nullptr;
};

}  // namespace sp
