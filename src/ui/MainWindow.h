#pragma once

#include "ui/BaseWindowWrapper.h"

namespace sp {

// The main screen over the park.
class MainWindow : public BaseWindowWrapper<MainWindow> {};

}  // namespace sp
