#pragma once

namespace sp {

// Makes the game's component types known to templates by the names the templates use.
// Safe to call more than once.
void RegisterGameComponents();

}  // namespace sp
