#pragma once

#include "platform/math/Color.h"

#include <map>
#include <string>
#include <string_view>

namespace sp {

// A drawing material with named parameters the front end's shader reads (a spotlight's centre and
// radius, for example). Unset parameters read as 0.
class Material {
public:
    // A 4-component parameter.
    struct Vector {
        float x = 0, y = 0, z = 0, w = 0;
        constexpr bool operator==(const Vector&) const = default;
    };

    explicit Material(std::string name = {}) : name_(std::move(name)) {}

    const std::string& Name() const { return name_; }

    void SetFloat(std::string_view parameter, float value) { floats_[std::string(parameter)] = value; }
    float GetFloat(std::string_view parameter) const {
        const auto it = floats_.find(parameter);
        return it == floats_.end() ? 0.0f : it->second;
    }
    void SetVector(std::string_view parameter, const Vector& value) { vectors_[std::string(parameter)] = value; }
    Vector GetVector(std::string_view parameter) const {
        const auto it = vectors_.find(parameter);
        return it == vectors_.end() ? Vector{} : it->second;
    }
    bool HasProperty(std::string_view parameter) const {
        return floats_.contains(parameter) || vectors_.contains(parameter);
    }

private:
    std::string name_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Vector, std::less<>> vectors_;
};

}  // namespace sp
