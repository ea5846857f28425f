#pragma once

#include "ui/BaseWindowWrapper.h"

namespace sp {

// A window of the framework with no content of its own.
class BattleWindow : public BaseWindowWrapper<BattleWindow> {};

}  // namespace sp
