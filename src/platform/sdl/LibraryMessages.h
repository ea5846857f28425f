#pragma once

#include "platform/log/Log.h"

#include <SDL_log.h>

namespace sp {

// Sends what SDL and the system libraries it loads (the ALSA sound library, the Wayland client)
// would print on stderr through the log facade instead. The program already says in one line of
// its own what a missing display or sound device means, so their lines become info (shown with
// --verbose); SDL's own warnings and errors keep their level.
void RouteLibraryMessages();

// The log level an SDL message of this priority is written at.
LogLevel SdlMessageLevel(SDL_LogPriority priority);

}  // namespace sp
