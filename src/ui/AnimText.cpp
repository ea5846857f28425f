/*
 * Animates a text control in two ways: a number counting towards its target, or a new string
 * shrinking and growing back. Both share one timer and one mode, so starting either replaces the
 * other, and Update advances whichever is current.
 */
#include "ui/AnimText.h"

#include "core/ToolMgr.h"
#include "platform/loop/Time.h"

#include <algorithm>
#include <cmath>

namespace sp {

void AnimText::Awake() { fontSizeRes = GetFontSize(); }

void AnimText::SetTarget(double value) {
    animType = TextAnimationType::Lerp;
    // A control that is hidden now, or was hidden since it last ran, shows the value at once.
    if (!IsActiveAndEnabled()) skipAnim = true;
    // Small changes are shown at once too; setting the timer to its end keeps Update idle.
    if (std::fabs(curValue - value) <= skipNumLimit || skipAnim) {
        targetValue = curValue = lastValue = value;
        skipAnim = false;
        curAnimTime = animTime;
        SetText(ToolMgr::GetCoinString(value));
        return;
    }
    targetValue = value;
    // Starts from the number reached so far, so a new target in mid-count causes no jump.
    lastValue = curValue;
    curAnimTime = 0;
}

void AnimText::SetString(const std::string& text) {
    if (GetText() == text) return;
    animType = TextAnimationType::Scale;
    curAnimTime = 0;
    SetText(text);
}

void AnimText::Update() {
    const std::uint64_t frame = Time::FrameCount();
    // A gap in frame numbers means Update was not running; the next SetTarget then skips its
    // animation.
    if (lastUpdateFrame != 0 && frame > lastUpdateFrame + 1) skipAnim = true;
    lastUpdateFrame = frame;
    if (curAnimTime >= animTime) return;
    curAnimTime += Time::DeltaTime();
    if (animType == TextAnimationType::Lerp) {
        // Counting from 100 to 200, a quarter of the time gives 125; the end takes the exact
        // target.
        curValue = curAnimTime >= animTime
                       ? targetValue
                       : lastValue + (targetValue - lastValue) * static_cast<double>(curAnimTime) / animTime;
        SetText(ToolMgr::GetCoinString(curValue));
        return;
    }
    // Shrinks to nothing over the first half and grows back over the second.
    const float t = curAnimTime / animTime;
    // At t = 0.25 and t = 0.75 the factor is 0.5, so size 40 becomes 20.
    const float factor = t <= 0.5f ? 1 - std::clamp(t * 2, 0.0f, 1.0f) : std::clamp((t - 0.5f) * 2, 0.0f, 1.0f);
    const int size = static_cast<int>(std::ceil(static_cast<float>(fontSizeRes) * factor));
    if (size != GetFontSize()) SetFontSize(size);
}

}  // namespace sp
