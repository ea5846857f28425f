#pragma once

namespace sp {

// Enforce: the screen is masked except the target, which must be tapped. NotEnforce: a tappable
// hint at a fixed position; the rest of the screen stays usable.
enum class TGuide { Enforce = 0, NotEnforce = 1 };

}  // namespace sp
