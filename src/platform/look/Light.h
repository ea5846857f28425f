/*
 * Plain brightness and colour values for a light, starting at 1 and white, with a Clone that
 * carries both over.
 */
#pragma once

#include "platform/math/Color.h"
#include "platform/scene/Component.h"

#include <memory>

namespace sp {

// A light the front end draws with: its brightness and colour.
class Light : public Component {
public:
    float Intensity() const { return intensity_; }
    void SetIntensity(float intensity) { intensity_ = intensity; }
    const sp::Color& Color() const { return color_; }
    void SetColor(const sp::Color& color) { color_ = color; }
    // Copies field by field into a fresh light; a field added later must be copied here too, or
    // clones get its default.
    std::unique_ptr<Component> Clone() const override {
        auto copy = std::make_unique<Light>();
        copy->intensity_ = intensity_;
        copy->color_ = color_;
        return copy;
    }

private:
    float intensity_ = 1;
    sp::Color color_ = sp::Color::White();
};

}  // namespace sp
