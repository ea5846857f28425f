#pragma once

#include "ui/BaseWindowWrapper.h"

namespace sp {

// The tutorial overlay, above every other window; open for the whole main state.
class GuideWindow : public BaseWindowWrapper<GuideWindow> {};

}  // namespace sp
