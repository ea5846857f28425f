/*
 * Counts live holders in one shared number: the first also starts the base libraries, and the last
 * to go shuts them down. In between, a holder starts the subsystems it asked for and later quits
 * the same ones.
 */
#include "platform/sdl/SdlSystem.h"

#include "platform/sdl/LibraryMessages.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

namespace sp {

namespace {
int holders = 0;
}  // namespace

SdlSystem::SdlSystem(std::uint32_t parts) {
    if (holders++ == 0) {
        SDL_SetMainReady();
        // The program turns stop signals into a clean end itself (StopSignal).
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        RouteLibraryMessages();
        if (SDL_Init(0) != 0 || TTF_Init() != 0) {
            error_ = SDL_GetError();
            return;
        }
        IMG_Init(IMG_INIT_PNG);
    }
    std::uint32_t flags = 0;
    if (parts & Video) flags |= SDL_INIT_VIDEO;
    if (parts & Audio) flags |= SDL_INIT_AUDIO;
    if (parts & Events) flags |= SDL_INIT_EVENTS;
    if (parts & Controllers) flags |= SDL_INIT_GAMECONTROLLER;
    if (flags && SDL_InitSubSystem(flags) != 0) {
        error_ = SDL_GetError();
        return;
    }
    // Set only after success, so the destructor quits just what this holder started.
    started_ = flags;
    ok_ = true;
}

SdlSystem::~SdlSystem() {
    if (started_) SDL_QuitSubSystem(started_);
    // Failed holders were counted as well, so they count down here too.
    if (--holders == 0) {
        IMG_Quit();
        TTF_Quit();
        SDL_Quit();
    }
}

}  // namespace sp
