/*
 * Copies, moves and describes payloads whose elements sit either in raw inline storage or in a
 * vector. size_ alone tells which: up to 3 elements are inline, 4 or more are in overflow_. Clear
 * relies on it to know what to destroy, so each path here must keep size_ in step with the
 * elements that really exist.
 */
#include "core/Payload.h"

#include "core/TypeName.h"

#include <fmt/format.h>

namespace sp {

Payload::Payload(const Payload& other) {
    try {
        CopyFrom(other);
    } catch (...) {
        // The destructor does not run for a constructor that throws, so the elements already
        // copied are destroyed here.
        Clear();
        throw;
    }
}

Payload::Payload(Payload&& other) noexcept { MoveFrom(other); }

Payload& Payload::operator=(const Payload& other) {
    if (this != &other) {
        Clear();
        try {
            CopyFrom(other);
        } catch (...) {
            // The old elements are gone by now, so a failed copy leaves this payload empty.
            Clear();
            throw;
        }
    }
    return *this;
}

Payload& Payload::operator=(Payload&& other) noexcept {
    if (this != &other) {
        Clear();
        MoveFrom(other);
    }
    return *this;
}

void Payload::CopyFrom(const Payload& other) {
    if (other.size_ <= INLINE_CAPACITY) {
        const PayloadElement* source = other.Data();
        for (std::size_t i = 0; i < other.size_; ++i) {
            ::new (inline_ + i * sizeof(PayloadElement)) PayloadElement(source[i]);
            // Counted one at a time: if copying the third element throws, size_ is 2 and Clear
            // destroys exactly the two that were built.
            ++size_;
        }
    } else {
        // Assigned before size_ is set, so if the vector copy throws, size_ is still 0 and matches
        // the empty inline storage.
        overflow_ = other.overflow_;
        size_ = other.size_;
    }
}

void Payload::MoveFrom(Payload& other) noexcept {
    if (other.size_ <= INLINE_CAPACITY) {
        auto* source = std::launder(reinterpret_cast<PayloadElement*>(other.inline_));
        for (std::size_t i = 0; i < other.size_; ++i) {
            ::new (inline_ + i * sizeof(PayloadElement)) PayloadElement(std::move(source[i]));
        }
        size_ = other.size_;
    } else {
        overflow_ = std::move(other.overflow_);
        size_ = other.size_;
    }
    // Moved-from elements still need their destructors; this runs them while other.size_ still
    // says where they are, then sets it to 0.
    other.Clear();
}

void Payload::ThrowMissing(std::size_t index) const {
    throw PayloadReadError(fmt::format("payload has {} element(s), no element {}", size_, index));
}

void Payload::ThrowWrongType(std::size_t index, const std::type_info& wanted) const {
    throw PayloadReadError(
        fmt::format("payload element {} is {}, not {}", index, TypeNameAt(index), FullTypeName(wanted)));
}

std::string Payload::TypeNameAt(std::size_t index) const {
    // Answers for an absent element instead of raising, so it can be used for messages about
    // payloads of any length.
    if (index >= size_) return "missing";
    struct Namer {
        std::string operator()(int) const { return "int"; }
        std::string operator()(float) const { return "float"; }
        std::string operator()(double) const { return "double"; }
        std::string operator()(bool) const { return "bool"; }
        std::string operator()(const std::string&) const { return "string"; }
        std::string operator()(const PayloadEnum& value) const { return "enum " + FullTypeName(*value.type); }
        std::string operator()(const Vec3&) const { return "Vec3"; }
        std::string operator()(const PayloadObject& object) const { return "object " + FullTypeName(*object.type); }
    };
    return std::visit(Namer{}, Data()[index]);
}

}  // namespace sp
