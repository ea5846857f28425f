#pragma once

namespace sp {

// The layer (canvas) a window lives on, back to front.
enum class WindowType { Normal = 0, Modal = 1, Tips = 2, System = 3 };

}  // namespace sp
