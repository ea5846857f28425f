/*
 * Checks how a locale name becomes a system language, which of three environment variables decides
 * it, and how an override hides that result until it is reset. The fixture clears the three
 * variables before a test, so a test sets just those it needs and the language of the machine
 * cannot leak in. It puts the old values back afterwards, because the environment is shared by the
 * whole process.
 */
#include "platform/device/Device.h"

#include "support/FreshRunTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace sp {
namespace {

// Sets the locale variables for one test and puts the old values back.
class DeviceTest : public FreshRunTest {
protected:
    void SetUp() override {
        for (const char* name : NAMES) {
            const char* value = std::getenv(name);
            // An unset variable is kept as nullopt and not as an empty string, so that TearDown
            // can unset it again. Entry i belongs to NAMES[i]. The text is copied because the
            // pointer from getenv may not survive the unsetenv below.
            saved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
    }
    void TearDown() override {
        for (std::size_t i = 0; i < std::size(NAMES); ++i) {
            if (saved[i]) {
                setenv(NAMES[i], saved[i]->c_str(), 1);
            } else {
                unsetenv(NAMES[i]);
            }
        }
        FreshRunTest::TearDown();
    }

    static constexpr const char* NAMES[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::optional<std::string>> saved;
};

TEST_F(DeviceTest, LocaleNamesMapToLanguages) {
    struct Case {
        const char* locale;
        SystemLanguage expected;
    };
    // The script outranks the country: zh-Hant-CN is traditional although zh_CN is simplified.
    // Letter case, the separator and a suffix after "." or "@" do not change the result.
    const Case cases[] = {
        {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified}, {"zh_SG", SystemLanguage::ChineseSimplified},
        {"zh-Hans", SystemLanguage::ChineseSimplified},     {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
        {"zh_HK", SystemLanguage::ChineseTraditional},      {"zh-Hant-CN", SystemLanguage::ChineseTraditional},
        {"zh", SystemLanguage::Chinese},                    {"en_US.UTF-8", SystemLanguage::English},
        {"en", SystemLanguage::English},                    {"de_DE@euro", SystemLanguage::German},
        {"JA_jp", SystemLanguage::Japanese},                {"C", SystemLanguage::Unknown},
        {"POSIX", SystemLanguage::Unknown},                 {"", SystemLanguage::Unknown},
    };
    for (const Case& c : cases) EXPECT_EQ(Device::ParseLocale(c.locale), c.expected) << c.locale;
}

TEST_F(DeviceTest, LcAllWinsOverLcMessagesWhichWinsOverLang) {
    setenv("LANG", "en_US.UTF-8", 1);
    EXPECT_EQ(Device::GetSystemLanguage(), SystemLanguage::English);
    setenv("LC_MESSAGES", "zh_TW.UTF-8", 1);
    EXPECT_EQ(Device::GetSystemLanguage(), SystemLanguage::ChineseTraditional);
    setenv("LC_ALL", "zh_CN.UTF-8", 1);
    EXPECT_EQ(Device::GetSystemLanguage(), SystemLanguage::ChineseSimplified);
    // An empty LC_ALL counts as unset, so the zh_TW in LC_MESSAGES decides again.
    setenv("LC_ALL", "", 1);
    EXPECT_EQ(Device::GetSystemLanguage(), SystemLanguage::ChineseTraditional);
}

TEST_F(DeviceTest, NoLocaleIsUnknown) { EXPECT_EQ(Device::GetSystemLanguage(), SystemLanguage::Unknown); }

TEST_F(DeviceTest, OverrideHoldsUntilReset) {
    setenv("LANG", "en_US.UTF-8", 1);
    Device::SetSystemLanguage(SystemLanguage::ChineseTraditional);
    Device::SetRunInBackground(true);
    EXPECT_EQ(Device::GetSystemLanguage(), SystemLanguage::ChineseTraditional);
    EXPECT_TRUE(Device::RunInBackground());
    Device::ResetOverrides();
    // LANG stayed set under the override, so the reset uncovers English and not Unknown.
    EXPECT_EQ(Device::GetSystemLanguage(), SystemLanguage::English);
    EXPECT_FALSE(Device::RunInBackground());
}

}  // namespace
}  // namespace sp
