#pragma once

namespace sp {

// Lock: not won yet. Unlock: won, fewer than five copies. CanUpgrade: five copies or more.
enum class RoleState { Lock = 0, Unlock = 1, CanUpgrade = 2 };

// Rarity of a character; shown by the character window only.
enum class RoleQuality { Common = 0, Rare = 1, Epic = 2, Legendary = 3 };

}  // namespace sp
