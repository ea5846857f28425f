#include "core/Payload.h"

#include "core/TypeName.h"

#include <fmt/format.h>

namespace sp {

Payload::Payload(std::initializer_list<PayloadValue> values) : size_(values.size()) {
    if (size_ <= INLINE_CAPACITY) {
        std::size_t i = 0;
        for (const PayloadValue& value : values) inline_[i++] = value.element;
    } else {
        overflow_.reserve(size_);
        for (const PayloadValue& value : values) overflow_.push_back(value.element);
    }
}

const PayloadElement& Payload::At(std::size_t index) const {
    if (index >= size_) {
        throw PayloadReadError(fmt::format("payload has {} element(s), no element {}", size_, index));
    }
    return Data()[index];
}

void Payload::ThrowWrongType(std::size_t index, const std::type_info& wanted) const {
    throw PayloadReadError(
        fmt::format("payload element {} is {}, not {}", index, TypeNameAt(index), FullTypeName(wanted)));
}

std::string Payload::TypeNameAt(std::size_t index) const {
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
