#pragma once

namespace sp {

// The boost a bonus tip window offers.
enum class BonusType { Money = 0, Speed = 1, Exp = 2, Fly = 3 };

}  // namespace sp
