#pragma once

#include <filesystem>
#include <string>

struct SDL_Renderer;

namespace sp {

// Writes what the renderer holds now as a PNG file; false with `error` set when it cannot.
// `samples` > 1: the picture was drawn that many times larger on each side, and each block of
// samples x samples pixels is averaged into one, which smooths every edge (supersampling, for
// the software renderer, which draws no smooth edges of its own).
bool SaveScreenshot(SDL_Renderer* renderer, const std::filesystem::path& file, std::string& error, int samples = 1);

}  // namespace sp
