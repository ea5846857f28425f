/*
 * Answers base-class questions from run-time type descriptions, by a recursive walk up the bases
 * or by letting the C++ runtime adjust a pointer.
 */
#include "core/TypeInheritance.h"

#include <cxxabi.h>

namespace sp {

bool DerivesFrom(const std::type_info& type, const std::type_info& base) {
    if (type == base) return true;
    // A single public non-virtual base.
    if (const auto* single = dynamic_cast<const abi::__si_class_type_info*>(&type)) {
        return DerivesFrom(*single->__base_type, base);
    }
    // Several bases, or virtual or non-public ones.
    if (const auto* multiple = dynamic_cast<const abi::__vmi_class_type_info*>(&type)) {
        for (unsigned int i = 0; i < multiple->__base_count; ++i) {
            const abi::__base_class_type_info& info = multiple->__base_info[i];
            // A non-public base ends this path, but another public path to the same base still
            // counts. Ambiguity is not examined here, unlike in UpcastTo.
            if (info.__is_public_p() && DerivesFrom(*info.__base_type, base)) return true;
        }
    }
    return false;
}

void* UpcastTo(void* object, const std::type_info& type, const std::type_info& base) {
    const auto* target = dynamic_cast<const abi::__class_type_info*>(&base);
    // The cast gives null when base does not describe a class.
    if (!target || !object) return nullptr;
    void* adjusted = object;
    return type.__do_upcast(target, &adjusted) ? adjusted : nullptr;
}

}  // namespace sp
