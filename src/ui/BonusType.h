#pragma once

namespace sp {

// The short boosts the boost bar offers; Fly is the flying ring.
enum class BonusType { Money = 0, Speed = 1, Exp = 2, Fly = 3 };

}  // namespace sp
