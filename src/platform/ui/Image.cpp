/*
 * Keeps a fill amount within 0 to 1: 1.5 becomes 1.
 */
#include "platform/ui/Image.h"

#include <algorithm>

namespace sp {

void Image::SetFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

}  // namespace sp
