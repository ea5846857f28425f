#pragma once

#include "ui/BaseWindowWrapper.h"

namespace sp {

// A window of the framework with no content of its own.
class GameOverWindow : public BaseWindowWrapper<GameOverWindow> {};

}  // namespace sp
