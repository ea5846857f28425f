/*
 * Maps each AdType to its enumerator's name, as views of string literals that stay valid for the
 * whole run.
 */
#include "core/AdType.h"

namespace sp {

std::string_view ToString(AdType type) {
    switch (type) {
    case AdType::None: return "None";
    case AdType::Money: return "Money";
    case AdType::Speed: return "Speed";
    case AdType::Exp: return "Exp";
    case AdType::LevelUp: return "LevelUp";
    case AdType::Offline: return "Offline";
    case AdType::Flying: return "Flying";
    case AdType::Boost_5: return "Boost_5";
    case AdType::Boost_15: return "Boost_15";
    case AdType::Role: return "Role";
    case AdType::Sign: return "Sign";
    case AdType::Turntable: return "Turntable";
    }
    // Reached only for a number cast to AdType that matches no enumerator.
    return "";
}

}  // namespace sp
