#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace sp {

// A method bound to its object: `MemberCallback<const Payload&>::Of(this, &MainWindow::OnGoldChange)`.
// Two callbacks are equal when they name the same object and the same method, so code that
// unsubscribes can build a fresh callback instead of keeping the one it subscribed. The callback
// does not own its object.
template <typename... Args>
class MemberCallback {
public:
    // An empty callback (no object, no method); it converts to false.
    MemberCallback() = default;

    template <typename C, typename M>
        requires std::derived_from<C, M>
    static MemberCallback Of(C* target, void (M::*method)(Args...)) {
        using Method = void (M::*)(Args...);
        static_assert(sizeof(Method) <= sizeof(MethodBytes), "member function pointer too large");
        MemberCallback callback;
        if (target == nullptr || method == nullptr) return callback;
        // Keep the object as the class that declares the method, so the call needs no adjustment
        // and the same object registered through different pointer types compares equal.
        callback.target_ = static_cast<M*>(target);
        std::memcpy(callback.method_.bytes, &method, sizeof(Method));
        callback.methodType_ = &typeid(Method);
        callback.invoke_ = &Invoke<M>;
        callback.sameMethod_ = &SameMethod<M>;
        return callback;
    }

    void operator()(Args... args) const { invoke_(target_, method_, static_cast<Args&&>(args)...); }

    explicit operator bool() const { return invoke_ != nullptr; }

    bool operator==(const MemberCallback& other) const {
        if (target_ != other.target_) return false;
        if (invoke_ == nullptr || other.invoke_ == nullptr) return invoke_ == other.invoke_;
        return *methodType_ == *other.methodType_ && sameMethod_(method_, other.method_);
    }

    const void* Target() const { return target_; }

private:
    struct MethodBytes {
        alignas(void*) unsigned char bytes[2 * sizeof(void*)];
    };

    template <typename M>
    static void Invoke(void* target, const MethodBytes& stored, Args... args) {
        void (M::*method)(Args...);
        std::memcpy(&method, stored.bytes, sizeof(method));
        (static_cast<M*>(target)->*method)(static_cast<Args&&>(args)...);
    }

    // Compares through the typed pointers: the bytes of equal member function pointers need not
    // be equal.
    template <typename M>
    static bool SameMethod(const MethodBytes& a, const MethodBytes& b) {
        void (M::*left)(Args...);
        void (M::*right)(Args...);
        std::memcpy(&left, a.bytes, sizeof(left));
        std::memcpy(&right, b.bytes, sizeof(right));
        return left == right;
    }

    void* target_ = nullptr;
    MethodBytes method_{};
    const std::type_info* methodType_ = nullptr;
    void (*invoke_)(void*, const MethodBytes&, Args...) = nullptr;
    bool (*sameMethod_)(const MethodBytes&, const MethodBytes&) = nullptr;
};

// Calls every callback of `list` as it was when the call began: callbacks added to the list
// meanwhile wait for the next call, callbacks removed meanwhile still run this time; empty ones
// (a list may keep the slot of a removed one) are passed over. The copy
// lives on the stack for short lists, which is all of them in practice.
template <typename Callback, typename... CallArgs>
void InvokeSnapshot(const std::vector<Callback>& list, CallArgs&&... args) {
    static_assert(std::is_trivially_copyable_v<Callback>);
    constexpr std::size_t INLINE_SNAPSHOT = 32;
    const std::size_t count = list.size();
    if (count == 0) return;
    if (count <= INLINE_SNAPSHOT) {
        // Raw storage, so a short post does not construct unused slots.
        alignas(Callback) unsigned char buffer[INLINE_SNAPSHOT * sizeof(Callback)];
        for (std::size_t i = 0; i < count; ++i) ::new (buffer + i * sizeof(Callback)) Callback(list[i]);
        for (std::size_t i = 0; i < count; ++i) {
            const Callback& callback = *std::launder(reinterpret_cast<const Callback*>(buffer + i * sizeof(Callback)));
            if (callback) callback(args...);
        }
    } else {
        const std::vector<Callback> snapshot(list);
        for (const Callback& callback : snapshot)
            if (callback) callback(args...);
    }
}

}  // namespace sp
