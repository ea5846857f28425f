#pragma once

#include "ui/BaseWindowWrapper.h"

namespace sp {

// The effects overlay over the main screen; open for the whole main state.
class EffectWindow : public BaseWindowWrapper<EffectWindow> {};

}  // namespace sp
