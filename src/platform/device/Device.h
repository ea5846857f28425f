#pragma once

#include <string_view>

namespace sp {

enum class SystemLanguage {
    Unknown,
    English,
    Chinese,  // Chinese with no script or region given
    ChineseSimplified,
    ChineseTraditional,
    Japanese,
    Korean,
    French,
    German,
    Spanish,
    Portuguese,
    Italian,
    Russian,
    Arabic,
    Thai,
    Vietnamese,
    Indonesian,
    Turkish,
    Dutch,
    Polish,
};

// Facts about the device the game runs on, and the few wishes the game states to it.
class Device {
public:
    // From the locale environment (LC_ALL, then LC_MESSAGES, then LANG), unless overridden.
    static SystemLanguage GetSystemLanguage();
    static void SetSystemLanguage(SystemLanguage language);
    // Reads a locale name such as "zh_TW.UTF-8", "zh-Hans" or "en_US".
    static SystemLanguage ParseLocale(std::string_view locale);

    // The game asks to keep running while the application is in the background.
    static void SetRunInBackground(bool run);
    static bool RunInBackground();
    // The game asks that the screen never dims or sleeps while it runs.
    static void SetNeverSleep(bool neverSleep);
    static bool NeverSleep();

    // The screen in pixels (a portrait phone, 1080 x 1920, unless the front end says otherwise).
    static int ScreenWidth();
    static int ScreenHeight();
    static void SetScreenSize(int width, int height);

    // Drops every override and wish (tests start each run here).
    static void ResetOverrides();
};

}  // namespace sp
