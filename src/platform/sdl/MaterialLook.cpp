#include "platform/sdl/MaterialLook.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

namespace sp {

namespace {

constexpr Rgba Hex(std::uint32_t rgb, std::uint8_t a = 255) {
    return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8), static_cast<std::uint8_t>(rgb), a};
}

// One palette per world: its ground and its ticket office.
constexpr Rgba GROUNDS[] = {Hex(0x86C95A), Hex(0xE9D08C), Hex(0xE6EEF5), Hex(0xD9A35E),
                            Hex(0x5FA35A), Hex(0x9AA8B8), Hex(0xF0B9CC)};
constexpr Rgba OFFICES[] = {Hex(0xE8604C), Hex(0x2F8FD8), Hex(0xC0392B), Hex(0x8E5BB5),
                            Hex(0xD9731A), Hex(0x34495E), Hex(0x17A589)};
constexpr Rgba CAPS[] = {Hex(0xE74C3C), Hex(0x3498DB), Hex(0xF1C40F), Hex(0x9B59B6),
                         Hex(0x1ABC9C), Hex(0xE67E22), Hex(0xFFFFFF), Hex(0x2C3E50)};
constexpr Rgba PEOPLE[] = {Hex(0xF25F5C), Hex(0x4D8FEA), Hex(0x5BBF6A)};

constexpr std::pair<std::string_view, Rgba> FIXED[] = {
    {"pool", Hex(0x3DB7EA)},       {"pool_gold", Hex(0xF6C343)},  {"pool_bright", Hex(0x8AF4FF)},
    {"station", Hex(0xE2DACB)},    {"door", Hex(0x8B5A2B)},       {"lift", Hex(0x59616B)},
    {"cover", Hex(0x6F7F90)},      {"zipline", Hex(0x3A3F45)},    {"Waterfall_blue", Hex(0x6FD3FF, 210)},
    {"speedx2", Hex(0xC6FFFF, 235)}, {"people_glow", Hex(0xFFD23F)}, {"ring", Hex(0xFF9F1C)},
    {"trail", Hex(0xFFFFFF, 150)},
};

constexpr std::pair<std::string_view, std::string_view> GLYPHS[] = {
    {"Tree", "🌴"},     {"Star", "⭐"},      {"Balloon", "🎈"}, {"PoolDecoration", "🦆"}, {"Flag", "🚩"},
    {"Flower", "🌻"},   {"Snowflake", "❄️"}, {"Candy", "🍭"},   {"Floral", "💐"},         {"Mushroom", "🍄"},
    {"Cog", "⚙️"},      {"Horseshoes", "🧲"}, {"Light", "🏮"},
};

// The number at the end of a name ("ground3" -> 3); -1 without one.
int TrailingNumber(std::string_view name) {
    std::size_t i = name.size();
    while (i > 0 && name[i - 1] >= '0' && name[i - 1] <= '9') --i;
    if (i == name.size()) return -1;
    return std::stoi(std::string(name.substr(i)));
}

}  // namespace

Rgba MaterialLook::FromHsv(float hue, float s, float v, std::uint8_t alpha) {
    hue = std::fmod(std::fmod(hue, 360.0f) + 360.0f, 360.0f);
    const float c = v * s, x = c * (1 - std::fabs(std::fmod(hue / 60.0f, 2.0f) - 1)), m = v - c;
    float r = 0, g = 0, b = 0;
    if (hue < 60) r = c, g = x;
    else if (hue < 120) r = x, g = c;
    else if (hue < 180) g = c, b = x;
    else if (hue < 240) g = x, b = c;
    else if (hue < 300) r = x, b = c;
    else r = c, b = x;
    auto byte = [](float f) { return static_cast<std::uint8_t>(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return {byte(r + m), byte(g + m), byte(b + m), alpha};
}

Rgba MaterialLook::Shade(Rgba c, float f) {
    auto ch = [f](std::uint8_t v) {
        const float out = f <= 1 ? v * f : v + (255 - v) * (f - 1);
        return static_cast<std::uint8_t>(std::clamp(out, 0.0f, 255.0f));
    };
    return {ch(c.r), ch(c.g), ch(c.b), c.a};
}

Rgba MaterialLook::ColorOf(std::string_view material) {
    std::string_view name = material;
    if (name.starts_with("Material/")) name.remove_prefix(9);
    for (const auto& [key, color] : FIXED)
        if (name == key) return color;
    const int n = TrailingNumber(name);
    if (name.starts_with("ground") && n >= 1 && n <= 7) return GROUNDS[n - 1];
    if (name.starts_with("park") && n >= 1 && n <= 7) return OFFICES[n - 1];
    if (name.starts_with("cap0") && n >= 1 && n <= 8) return CAPS[n - 1];
    if (name.starts_with("people") && n >= 1 && n <= 3) return PEOPLE[n - 1];
    if (name.starts_with("slide_skin") || name.starts_with("zipline_skin")) {
        // "slide_skin<design>_<skin>": every design has its own hue, every skin turns it on.
        int design = 0, skin = 0;
        std::sscanf(std::string(name.substr(name.find("skin") + 4)).c_str(), "%d_%d", &design, &skin);
        const float hue = static_cast<float>(design * 67 + skin * 97 + 10);
        return name.starts_with("zipline") ? FromHsv(hue, 0.45f, 0.55f) : FromHsv(hue, 0.7f, 0.95f);
    }
    std::uint32_t h = 2166136261u;
    for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return FromHsv(static_cast<float>(h % 360), 0.55f, 0.85f);
}

std::string_view MaterialLook::GlyphOf(std::string_view mesh) {
    for (const auto& [key, glyph] : GLYPHS)
        if (mesh == key) return glyph;
    return {};
}

}  // namespace sp
