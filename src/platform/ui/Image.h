#pragma once

#include "platform/assets/Sprite.h"
#include "platform/ui/Graphic.h"

#include <optional>

namespace sp {

// How an image is drawn: whole, or only a part of it given by the fill amount.
enum class ImageType { Simple, Filled };

// Filled images: a bar that grows from the left, or a pie that grows clockwise from the top.
enum class FillMethod { Horizontal, Radial360 };

// An image control: a sprite tinted by the colour, drawn whole or filled. An image catches presses
// unless told not to; a disabled image neither draws nor catches them.
class Image : public Graphic {
public:
    Image() : Graphic(true) {}

    const std::optional<Sprite>& GetSprite() const { return sprite_; }
    void SetSprite(std::optional<Sprite> sprite) { sprite_ = std::move(sprite); }
    void SetSprite(const Sprite* sprite) { sprite_ = sprite ? std::optional<Sprite>(*sprite) : std::nullopt; }

    ImageType Type() const { return type_; }
    void SetType(ImageType type) { type_ = type; }
    FillMethod GetFillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod method) { fillMethod_ = method; }
    // 0 (nothing shown) to 1 (all of it); values outside are clamped.
    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);

    bool PreserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool preserve) { preserveAspect_ = preserve; }

private:
    std::optional<Sprite> sprite_;
    ImageType type_ = ImageType::Simple;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    float fillAmount_ = 1;
    bool preserveAspect_ = false;
};

}  // namespace sp
