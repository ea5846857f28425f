/*
 * Turns a material name into a colour. ColorOf strips the configured prefix and passes the rest to
 * Resolve, which tries exact colours, then series, then hue rules, and last hashes the name into a
 * hue. Results are kept in a cache that the Add methods empty. ColorOf fills that cache although
 * it is const, so calls from several threads need a lock around them.
 */
#include "platform/sdl/MaterialLook.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace sp {

namespace {

// The number at the end of a name ("name3" -> 3); -1 without one.
int TrailingNumber(std::string_view name) {
    std::size_t i = name.size();
    while (i > 0 && name[i - 1] >= '0' && name[i - 1] <= '9') --i;
    if (i == name.size()) return -1;
    return std::atoi(std::string(name.substr(i)).c_str());
}

// The numbers in "3_1": 3 and 1; reading stops at the first thing that is not one.
std::vector<int> Numbers(std::string_view text, std::size_t wanted) {
    // Starts as zeros, so a number the text lacks adds no degrees in Resolve.
    std::vector<int> out(wanted, 0);
    const std::string s(text);
    const char* p = s.c_str();
    for (std::size_t i = 0; i < wanted; ++i) {
        char* end = nullptr;
        const long v = std::strtol(p, &end, 10);
        if (end == p) break;
        out[i] = static_cast<int>(v);
        if (*end != '_') break;
        p = end + 1;
    }
    return out;
}

}  // namespace

bool MaterialLook::AddColor(std::string name, Rgba color) {
    // A name already worked out by a weaker rule, such as the hash, must be resolved again.
    resolved_.clear();
    return colors_.emplace(std::move(name), color).second;
}

bool MaterialLook::AddSeries(std::string prefix, std::vector<Rgba> colors) {
    resolved_.clear();
    for (const auto& [key, _] : series_)
        if (key == prefix) return false;
    series_.emplace_back(std::move(prefix), std::move(colors));
    return true;
}

bool MaterialLook::AddHue(std::string prefix, Hue hue) {
    resolved_.clear();
    for (const auto& [key, _] : hues_)
        if (key == prefix) return false;
    hues_.emplace_back(std::move(prefix), std::move(hue));
    return true;
}

Rgba MaterialLook::FromHsv(float hue, float s, float v, std::uint8_t alpha) {
    // The second fmod brings negative hues into range: -30 becomes 330.
    hue = std::fmod(std::fmod(hue, 360.0f) + 360.0f, 360.0f);
    // At hue 90 with s and v at 1, c is 1, x is 0.5 and m is 0, giving 128, 255, 0.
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
        // 200 becomes 100 at f 0.5, and 227 at f 1.5, half of the way to 255 with the fraction cut
        // off.
        const float out = f <= 1 ? v * f : v + (255 - v) * (f - 1);
        return static_cast<std::uint8_t>(std::clamp(out, 0.0f, 255.0f));
    };
    return {ch(c.r), ch(c.g), ch(c.b), c.a};
}

Rgba MaterialLook::ColorOf(std::string_view material) const {
    if (const auto it = resolved_.find(material); it != resolved_.end()) return it->second;
    std::string_view name = material;
    if (!prefix_.empty() && name.starts_with(prefix_)) name.remove_prefix(prefix_.size());
    const Rgba color = Resolve(name);
    // Keyed by the full name, prefix included, to match the lookup above.
    resolved_.emplace(std::string(material), color);
    return color;
}

Rgba MaterialLook::Resolve(std::string_view name) const {
    if (const auto it = colors_.find(name); it != colors_.end()) return it->second;
    const int n = TrailingNumber(name);
    // Series count from 1; a number outside the list falls through to later rules.
    for (const auto& [prefix, colors] : series_)
        if (name.starts_with(prefix) && n >= 1 && n <= static_cast<int>(colors.size())) return colors[n - 1];
    for (const auto& [prefix, hue] : hues_) {
        if (!name.starts_with(prefix)) continue;
        const std::vector<int> numbers = Numbers(name.substr(prefix.size()), hue.steps.size());
        int degrees = hue.base;
        // With base 20 and steps 40 and 5, "3_1" gives 20 + 120 + 5 = 145 degrees.
        for (std::size_t i = 0; i < numbers.size(); ++i) degrees += numbers[i] * hue.steps[i];
        return FromHsv(static_cast<float>(degrees), hue.saturation, hue.value);
    }
    // FNV-1a rather than std::hash, so a name keeps its hue across runs and platforms.
    std::uint32_t h = 2166136261u;
    for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return FromHsv(static_cast<float>(h % 360), unknownSaturation_, unknownValue_);
}

}  // namespace sp
