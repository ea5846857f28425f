#include "platform/sdl/LibraryMessages.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <string>

namespace sp {

namespace {

std::string Formatted(const char* format, va_list args) {
    char line[1024];
    std::vsnprintf(line, sizeof line, format, args);
    std::string text = line;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

void SdlMessage(void*, int, SDL_LogPriority priority, const char* message) {
    Log::Write(SdlMessageLevel(priority), std::string("SDL: ") + message);
}

// Signature of libasound's snd_lib_error_set_handler callback.
void AlsaMessage(const char* file, int line, const char* function, int, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string text = Formatted(format, args);
    va_end(args);
    Log::Info("ALSA: {} ({}:{} {})", text, file ? file : "?", line, function ? function : "?");
}

void WaylandMessage(const char* format, va_list args) { Log::Info("Wayland: {}", Formatted(format, args)); }

// The libraries are opened here (SDL opens the same ones later and shares them) and stay open,
// so the handlers are in place before SDL's first attempt to use them. A library that is not
// installed has nothing to say.
template <typename Handler>
void SetHandler(const char* library, const char* setter, Handler handler) {
    void* handle = dlopen(library, RTLD_LAZY | RTLD_LOCAL);
    if (!handle) return;
    if (void* symbol = dlsym(handle, setter)) reinterpret_cast<void (*)(Handler)>(symbol)(handler);
}

}  // namespace

LogLevel SdlMessageLevel(SDL_LogPriority priority) {
    switch (priority) {
        case SDL_LOG_PRIORITY_CRITICAL:
        case SDL_LOG_PRIORITY_ERROR: return LogLevel::Error;
        case SDL_LOG_PRIORITY_WARN: return LogLevel::Warning;
        default: return LogLevel::Info;
    }
}

void RouteLibraryMessages() {
    SDL_LogSetOutputFunction(SdlMessage, nullptr);
    using AlsaHandler = void (*)(const char*, int, const char*, int, const char*, ...);
    SetHandler<AlsaHandler>("libasound.so.2", "snd_lib_error_set_handler", AlsaMessage);
    using WaylandHandler = void (*)(const char*, va_list);
    SetHandler<WaylandHandler>("libwayland-client.so.0", "wl_log_set_handler_client", WaylandMessage);
}

}  // namespace sp
