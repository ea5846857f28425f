// Draws the program's icon as PNG files in the icon theme's sizes:
//   make_icon OUTPUT_FOLDER
// writes OUTPUT_FOLDER/<N>x<N>/splashpark.png for N in 16, 24, 32, 48, 64, 128, 256 and 512.
// The picture is the game's own art: the ring the riders slide on (the "seats" sprite, the 🛟 glyph
// of Noto Color Emoji, found through fontconfig) on a disc of pool water with a lighter wave. Only
// fixed shapes and one font glyph are used, so the files are the same on every run with the same
// font package.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

constexpr int MASTER = 512;
constexpr int EMOJI_BITMAP_SIZE = 109;  // the one size the colour emoji font has bitmaps for
constexpr int SIZES[] = {16, 24, 32, 48, 64, 128, 256, 512};

struct Rgb {
    double r, g, b;
};
constexpr Rgb POOL{0x3D, 0xB7, 0xEA};
constexpr Rgb POOL_BRIGHT{0x8A, 0xF4, 0xFF};
constexpr Rgb RIM{0xEC, 0xE6, 0xD6};

std::string EmojiFontFile() {
    std::string path;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("Noto Color Emoji"));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    FcChar8* file = nullptr;
    FcChar8* family = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
        FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
        std::string(reinterpret_cast<const char*>(family)) == "Noto Color Emoji")
        path = reinterpret_cast<const char*>(file);
    if (match) FcPatternDestroy(match);
    return path;
}

// Coverage of a pixel by a disc, from its distance to the centre: a one-pixel soft edge.
double Inside(double distance, double radius) { return std::clamp(radius - distance + 0.5, 0.0, 1.0); }

void Blend(std::uint8_t* px, Rgb colour, double alpha) {
    const double under = px[3] / 255.0;
    const double out = alpha + under * (1.0 - alpha);
    if (out <= 0.0) return;
    const double c[3] = {colour.r, colour.g, colour.b};
    for (int k = 0; k < 3; ++k) px[k] = static_cast<std::uint8_t>(std::lround((c[k] * alpha + px[k] * under * (1.0 - alpha)) / out));
    px[3] = static_cast<std::uint8_t>(std::lround(out * 255.0));
}

// The water disc: pool blue with a rim, and a lighter band of wave across its lower half.
void DrawWater(SDL_Surface* master) {
    const double centre = MASTER / 2.0;
    const double rimRadius = MASTER * 0.48;
    const double waterRadius = MASTER * 0.445;
    for (int y = 0; y < MASTER; ++y) {
        auto* row = static_cast<std::uint8_t*>(master->pixels) + y * master->pitch;
        for (int x = 0; x < MASTER; ++x) {
            const double dx = x + 0.5 - centre, dy = y + 0.5 - centre;
            const double distance = std::hypot(dx, dy);
            std::uint8_t* px = row + 4 * x;
            Blend(px, RIM, Inside(distance, rimRadius));
            const double water = Inside(distance, waterRadius);
            Blend(px, POOL, water);
            const double wave = centre + MASTER * 0.12 + MASTER * 0.035 * std::sin((x + 0.5) / MASTER * 4.0 * M_PI);
            Blend(px, POOL_BRIGHT, water * 0.55 * std::clamp(y + 0.5 - wave, 0.0, 1.0));
        }
    }
}

// Halves the picture while it is more than twice the wanted size, so every pixel of the result
// averages the pixels it covers, then stretches it the rest of the way.
SDL_Surface* Shrink(SDL_Surface* master, int size) {
    SDL_Surface* current = SDL_DuplicateSurface(master);
    while (current->w > 2 * size) {
        SDL_Surface* half = SDL_CreateRGBSurfaceWithFormat(0, current->w / 2, current->h / 2, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_SoftStretchLinear(current, nullptr, half, nullptr);
        SDL_FreeSurface(current);
        current = half;
    }
    if (current->w == size) return current;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_SoftStretchLinear(current, nullptr, out, nullptr);
    SDL_FreeSurface(current);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icon OUTPUT_FOLDER\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    const std::string fontFile = EmojiFontFile();
    if (fontFile.empty()) {
        std::fprintf(stderr, "make_icon: the Noto Color Emoji font is not installed (fonts-noto-color-emoji)\n");
        return 1;
    }
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "make_icon: %s\n", TTF_GetError());
        return 1;
    }
    TTF_Font* font = TTF_OpenFont(fontFile.c_str(), EMOJI_BITMAP_SIZE);
    SDL_Surface* rendered = font ? TTF_RenderUTF8_Blended(font, "\xF0\x9F\x9B\x9F", SDL_Color{255, 255, 255, 255}) : nullptr;
    if (!rendered) {
        std::fprintf(stderr, "make_icon: cannot draw the ring: %s\n", TTF_GetError());
        return 1;
    }
    SDL_Surface* ring = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_Surface* master = SDL_CreateRGBSurfaceWithFormat(0, MASTER, MASTER, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(master, nullptr, 0);
    DrawWater(master);

    // The glyph, scaled to most of the disc and kept square, blended over the water.
    const int side = static_cast<int>(MASTER * 0.72);
    const double aspect = static_cast<double>(ring->w) / ring->h;
    SDL_Rect place{0, 0, aspect >= 1.0 ? side : static_cast<int>(side * aspect), aspect >= 1.0 ? static_cast<int>(side / aspect) : side};
    place.x = (MASTER - place.w) / 2;
    place.y = (MASTER - place.h) / 2;
    SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, place.w, place.h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_SoftStretchLinear(ring, nullptr, scaled, nullptr);
    SDL_SetSurfaceBlendMode(scaled, SDL_BLENDMODE_BLEND);
    SDL_BlitSurface(scaled, nullptr, master, &place);

    int failures = 0;
    for (int size : SIZES) {
        const auto folder = out / (std::to_string(size) + "x" + std::to_string(size));
        std::filesystem::create_directories(folder);
        SDL_Surface* icon = Shrink(master, size);
        const auto file = folder / "splashpark.png";
        if (IMG_SavePNG(icon, file.c_str()) != 0) {
            std::fprintf(stderr, "make_icon: cannot write %s: %s\n", file.c_str(), IMG_GetError());
            ++failures;
        }
        SDL_FreeSurface(icon);
    }
    SDL_FreeSurface(scaled);
    SDL_FreeSurface(master);
    SDL_FreeSurface(ring);
    SDL_FreeSurface(rendered);
    TTF_CloseFont(font);
    TTF_Quit();
    return failures == 0 ? 0 : 1;
}
