/*
 * Keeps the device facts the program asks for in one shared state: language, screen size and two
 * power and background switches. The language is worked out from the environment on each call
 * unless one has been set, by cutting a locale name into a language code and the tags after it.
 * Setters change only this state, and ResetOverrides puts all of it back to the starting values.
 */
#include "platform/device/Device.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

namespace sp {

namespace {
struct DeviceState {
    // Empty means no language was chosen and the environment decides.
    std::optional<SystemLanguage> language;
    bool runInBackground = false;
    bool neverSleep = false;
    int screenWidth = 1080;
    int screenHeight = 1920;
};

DeviceState& State() {
    static DeviceState state;
    return state;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    // Taking the character as unsigned matters, because tolower is undefined for negative values
    // other than EOF.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// A script outranks a region, so "zh_Hant_CN" is Traditional although its region alone would mean
// Simplified. With neither recognised, as in plain "zh", the result is the general Chinese value.
SystemLanguage Chinese(std::string_view rest) {
    // rest is what follows "zh": a script ("hans", "hant") or a region, separated by '_' or '-'.
    const std::string tags = Lower(rest);
    if (tags.find("hant") != std::string::npos) return SystemLanguage::ChineseTraditional;
    if (tags.find("hans") != std::string::npos) return SystemLanguage::ChineseSimplified;
    for (const char* region : {"tw", "hk", "mo"})
        if (tags.find(region) != std::string::npos) return SystemLanguage::ChineseTraditional;
    for (const char* region : {"cn", "sg", "my"})
        if (tags.find(region) != std::string::npos) return SystemLanguage::ChineseSimplified;
    return SystemLanguage::Chinese;
}
}  // namespace

SystemLanguage Device::ParseLocale(std::string_view locale) {
    // Drop the encoding and modifier: "zh_TW.UTF-8@euro" -> "zh_TW".
    locale = locale.substr(0, locale.find_first_of(".@"));
    // For "pt_BR" the split is at 2, giving language "pt" and rest "BR". Without a separator the
    // whole text is the language and the rest is empty.
    const auto split = locale.find_first_of("_-");
    const std::string language = Lower(locale.substr(0, split));
    const std::string_view rest = split == std::string_view::npos ? std::string_view{} : locale.substr(split + 1);
    if (language == "zh") return Chinese(rest);
    // The region is ignored for these languages. Codes are compared whole, so a longer code that
    // merely begins with one of them does not match, and both "id" and "in" give Indonesian.
    static const std::array<std::pair<const char*, SystemLanguage>, 17> CODES{{
        {"en", SystemLanguage::English},    {"ja", SystemLanguage::Japanese},
        {"ko", SystemLanguage::Korean},     {"fr", SystemLanguage::French},
        {"de", SystemLanguage::German},     {"es", SystemLanguage::Spanish},
        {"pt", SystemLanguage::Portuguese}, {"it", SystemLanguage::Italian},
        {"ru", SystemLanguage::Russian},    {"ar", SystemLanguage::Arabic},
        {"th", SystemLanguage::Thai},       {"vi", SystemLanguage::Vietnamese},
        {"id", SystemLanguage::Indonesian}, {"in", SystemLanguage::Indonesian},
        {"tr", SystemLanguage::Turkish},    {"nl", SystemLanguage::Dutch},
        {"pl", SystemLanguage::Polish},
    }};
    for (const auto& [code, value] : CODES)
        if (language == code) return value;
    return SystemLanguage::Unknown;
}

SystemLanguage Device::GetSystemLanguage() {
    if (State().language) return *State().language;
    // The order is the usual POSIX precedence, and an empty variable counts as unset. The first
    // one with text decides alone: LC_ALL=C gives Unknown even when LANG is fr_FR.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) return ParseLocale(value);
    }
    return SystemLanguage::Unknown;
}

// Overrides the environment until ResetOverrides clears it; setting Unknown is an override too.
void Device::SetSystemLanguage(SystemLanguage language) { State().language = language; }

void Device::SetRunInBackground(bool run) { State().runInBackground = run; }

bool Device::RunInBackground() { return State().runInBackground; }

void Device::SetNeverSleep(bool neverSleep) { State().neverSleep = neverSleep; }

bool Device::NeverSleep() { return State().neverSleep; }

int Device::ScreenWidth() { return State().screenWidth; }

int Device::ScreenHeight() { return State().screenHeight; }

void Device::SetScreenSize(int width, int height) {
    // A zero or negative side would divide the interface's scale by zero.
    State().screenWidth = std::max(width, 1);
    State().screenHeight = std::max(height, 1);
}

// The screen goes back to 1080 by 1920 and both switches to off.
void Device::ResetOverrides() { State() = DeviceState{}; }

}  // namespace sp
