#pragma once

#include "platform/ui/Text.h"

#include <cstdint>
#include <string>

namespace sp {

enum class TextAnimationType { Lerp = 0, Scale = 1 };

// A text that counts up or down to a new number (gold, diamonds) and pulses when its words change.
class AnimText : public Text {
public:
    float animTime = 0.2f;
    // The next SetTarget jumps: true at creation and once the control has been disabled.
    bool skipAnim = true;
    TextAnimationType animType = TextAnimationType::Lerp;
    float curAnimTime = 0;
    double targetValue = 0;
    double curValue = 0;
    double lastValue = 0;
    std::int32_t skipNumLimit = 3;
    std::int32_t fontSizeRes = 0;

    void Awake() override;
    void Update() override;

    // Counts to the value over animTime, or jumps to it when it is within skipNumLimit.
    void SetTarget(double value);
    // Shows the text at once and pulses the font size, unless the text is already shown.
    void SetString(const std::string& text);

private:
    std::uint64_t lastUpdateFrame = 0;
};

}  // namespace sp
