#pragma once

#include <filesystem>
#include <string>

struct SDL_Renderer;

namespace sp {

// Writes what the renderer holds now as a PNG file; false with `error` set when it cannot.
bool SaveScreenshot(SDL_Renderer* renderer, const std::filesystem::path& file, std::string& error);

}  // namespace sp
