#pragma once

#include "core/TypeInheritance.h"
#include "platform/math/Vec3.h"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <variant>
#include <vector>

namespace sp {

// Raised when a handler reads a payload element that is missing or holds another type.
class PayloadReadError : public std::runtime_error {
public:
    explicit PayloadReadError(const std::string& message) : std::runtime_error(message) {}
};

// An enumeration value, remembered with its enumeration type so that it is read back only as
// that type.
struct PayloadEnum {
    const std::type_info* type;
    int value;
};

// A non-owning reference to a game object, remembered with the pointer type it was posted as.
struct PayloadObject {
    void* pointer;
    const std::type_info* type;
};

using PayloadElement = std::variant<int, float, double, bool, std::string, PayloadEnum, Vec3, PayloadObject>;

// One element as written in a payload list: `{delta, gold}`, `{Customer*}`, `{worldId, MapState::Lock}`.
// Only the supported types convert; a const char* becomes a string, never a bool.
class PayloadValue {
public:
    PayloadValue(int value) : element(value) {}
    PayloadValue(float value) : element(value) {}
    PayloadValue(double value) : element(value) {}
    // Exactly bool: pointers and numbers must not turn into it silently.
    template <typename B>
        requires std::same_as<B, bool>
    PayloadValue(B value) : element(value) {}
    PayloadValue(std::string value) : element(std::move(value)) {}
    PayloadValue(const char* value) : element(std::string(value)) {}
    PayloadValue(std::string_view value) : element(std::string(value)) {}
    PayloadValue(const Vec3& value) : element(value) {}

    template <typename E>
        requires std::is_enum_v<E>
    PayloadValue(E value) : element(PayloadEnum{&typeid(E), static_cast<int>(value)}) {
        static_assert(sizeof(E) <= sizeof(int), "payload enumerations must fit in an int");
    }

    template <typename C>
        requires std::is_class_v<C> && (!std::is_const_v<C>)
    PayloadValue(C* object) : element(PayloadObject{object, &typeid(C)}) {}

    PayloadValue(std::nullptr_t) = delete;

    PayloadElement element;
};

// The ordered, immutable data of one message. Up to INLINE_CAPACITY elements live inside the
// object, so building and posting a message allocates nothing in the common case.
class Payload {
public:
    static constexpr std::size_t INLINE_CAPACITY = 3;

    Payload() = default;
    // `{delta, gold}`: each element goes straight into its place, with no list of values in
    // between to copy from and destroy (every message a frame posts is built this way).
    template <typename... V>
        requires(sizeof...(V) > 0 && (std::constructible_from<PayloadValue, V&&> && ...))
    Payload(V&&... values) {
        if constexpr (sizeof...(V) <= INLINE_CAPACITY) {
            try {
                (EmplaceInline(PayloadValue(std::forward<V>(values))), ...);
            } catch (...) {
                Clear();  // a constructor that throws gets no destructor call
                throw;
            }
        } else {
            // Past the inline room (rare): the values are made first, then moved into place.
            PayloadValue made[] = {PayloadValue(std::forward<V>(values))...};
            overflow_.reserve(sizeof...(V));
            for (PayloadValue& value : made) overflow_.push_back(std::move(value.element));
            size_ = sizeof...(V);
        }
    }
    Payload(const Payload& other);
    Payload(Payload&& other) noexcept;
    Payload& operator=(const Payload& other);
    Payload& operator=(Payload&& other) noexcept;
    ~Payload() { Clear(); }

    std::size_t Size() const { return size_; }
    bool Empty() const { return size_ == 0; }

    // The element at `index` as type X: int, float, double, bool, std::string, Vec3, an
    // enumeration type, or a pointer to a game object class (the posted class or a public base of
    // it). A missing element or another type raises PayloadReadError.
    template <typename X>
    auto Get(std::size_t index) const
        -> std::conditional_t<std::is_same_v<X, std::string> || std::is_same_v<X, Vec3>, const X&, X>;

    // Whether the element exists and can be read as X.
    template <typename X>
    bool Is(std::size_t index) const;

    // The type of the element as a readable word ("double", "enum sp.MapState", "object sp.Customer").
    std::string TypeNameAt(std::size_t index) const;

private:
    const PayloadElement* Data() const {
        return size_ <= INLINE_CAPACITY ? std::launder(reinterpret_cast<const PayloadElement*>(inline_))
                                        : overflow_.data();
    }
    const PayloadElement& At(std::size_t index) const {
        if (index >= size_) ThrowMissing(index);
        return Data()[index];
    }
    void EmplaceInline(PayloadValue&& value) {
        ::new (inline_ + size_ * sizeof(PayloadElement)) PayloadElement(std::move(value.element));
        ++size_;
    }
    // Fill this payload, which must be empty; MoveFrom leaves `other` empty.
    void CopyFrom(const Payload& other);
    void MoveFrom(Payload& other) noexcept;
    void Clear() noexcept {
        if (size_ <= INLINE_CAPACITY) {
            auto* elements = std::launder(reinterpret_cast<PayloadElement*>(inline_));
            for (std::size_t i = 0; i < size_; ++i) elements[i].~PayloadElement();
        } else {
            overflow_.clear();
        }
        size_ = 0;
    }
    [[noreturn]] void ThrowMissing(std::size_t index) const;
    [[noreturn]] void ThrowWrongType(std::size_t index, const std::type_info& wanted) const;

    template <typename C>
    static std::optional<C*> CastObject(const PayloadObject& object);
    template <typename X>
    std::optional<X> TryRead(const PayloadElement& element) const;

    // Raw storage: only the elements in use are constructed, which keeps building a message cheap.
    alignas(PayloadElement) unsigned char inline_[INLINE_CAPACITY * sizeof(PayloadElement)];
    std::vector<PayloadElement> overflow_;
    std::size_t size_ = 0;
};

template <typename C>
std::optional<C*> Payload::CastObject(const PayloadObject& object) {
    if (*object.type == typeid(C)) return static_cast<C*>(object.pointer);
    if (void* converted = UpcastTo(object.pointer, *object.type, typeid(C))) return static_cast<C*>(converted);
    return std::nullopt;
}

template <typename X>
std::optional<X> Payload::TryRead(const PayloadElement& element) const {
    if constexpr (std::is_pointer_v<X>) {
        using C = std::remove_cv_t<std::remove_pointer_t<X>>;
        static_assert(std::is_class_v<C>, "payload objects are read as pointers to classes");
        if (const auto* object = std::get_if<PayloadObject>(&element)) {
            if (auto cast = CastObject<C>(*object)) return *cast;
        }
        return std::nullopt;
    } else if constexpr (std::is_enum_v<X>) {
        if (const auto* value = std::get_if<PayloadEnum>(&element); value && *value->type == typeid(X)) {
            return static_cast<X>(value->value);
        }
        return std::nullopt;
    } else {
        if (const auto* value = std::get_if<X>(&element)) return *value;
        return std::nullopt;
    }
}

template <typename X>
auto Payload::Get(std::size_t index) const
    -> std::conditional_t<std::is_same_v<X, std::string> || std::is_same_v<X, Vec3>, const X&, X> {
    const PayloadElement& element = At(index);
    if constexpr (std::is_same_v<X, std::string> || std::is_same_v<X, Vec3>) {
        if (const auto* value = std::get_if<X>(&element)) return *value;
        ThrowWrongType(index, typeid(X));
    } else {
        if (auto value = TryRead<X>(element)) return *value;
        ThrowWrongType(index, typeid(X));
    }
}

template <typename X>
bool Payload::Is(std::size_t index) const {
    if (index >= size_) return false;
    if constexpr (std::is_same_v<X, std::string> || std::is_same_v<X, Vec3>) {
        return std::holds_alternative<X>(Data()[index]);
    } else {
        return TryRead<X>(Data()[index]).has_value();
    }
}

}  // namespace sp
