/*
 * Checks that FeedbackPageRating opens a feedback page only for an absolute http or https address
 * and passes it whole to the opener program. RecordingOpener stands in for that program: a small
 * script that writes its arguments to a file. RequestRating starts the opener, WaitForOpeners
 * gives the exit codes, and only then can the record be read. A refused address or a missing
 * opener leaves no exit code, just a log message.
 */
#include "platform/desktop/FeedbackPageRating.h"

#include "platform/config/Settings.h"
#include "platform/log/Log.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace sp {
namespace {

// A file that does not exist gives an empty string.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// An opener that writes each argument it was started with on its own line.
class RecordingOpener {
public:
    RecordingOpener() {
        // The quoted "$@" keeps each argument whole, so one line in the record means one argument.
        // The temporary stream is closed by the end of the statement, as a script still open for
        // writing may fail to start.
        std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << record.string()
                              << "'\n";
        // A newly written file is not executable, so the script could not be started without this.
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    }
    std::string Recorded() const { return ReadFile(record); }
    // The shell creates the record for its redirection even when there are no arguments, so its
    // existence shows that the script ran.
    bool Ran() const { return std::filesystem::exists(record); }

    // Declared first, because the two paths below are built from it.
    TempDir dir{"opener"};
    std::filesystem::path script = dir / "open-page";
    std::filesystem::path record = dir / "args.txt";
};

TEST(FeedbackPageRatingTest, OnlyAbsoluteWebAddressesAreOpened) {
    struct Case {
        const char* address;
        bool accepted;
    };
    const Case cases[] = {
        {"https://example.org/feedback", true},
        {"HTTP://example.org", true},
        {"https://example.org/f?q=1&x=$(id);`id`", true},  // harmless without a shell: one argument
        {"", false},
        {"example.org/feedback", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https:///path", false},
        {"https://exa mple.org", false},
        {"https://example.org/\nsecond", false},
        {"--help", false},
        {"ftp://example.org", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FeedbackPageRating::IsWebAddress(c.address), c.accepted) << c.address;
        EXPECT_EQ(FeedbackPageRating(c.address).HasDialog(), c.accepted) << c.address;
    }
}

TEST(FeedbackPageRatingTest, TheOpenerGetsTheAddressAsItsOneArgument) {
    RecordingOpener opener;
    // Full of characters that a shell would expand or split at, so any shell on the way would
    // change what is recorded.
    const std::string address = "https://example.org/f?q=1&x=$(touch${IFS}pwned);'hi'|id";
    FeedbackPageRating rating(address, opener.script.string());
    EXPECT_EQ(rating.Arguments(), (std::vector<std::string>{opener.script.string(), address}));
    rating.RequestRating();
    // Waiting comes before reading the record, as the opener is a process of its own. The single 0
    // is its exit code.
    EXPECT_EQ(rating.WaitForOpeners(), std::vector<int>{0});
    EXPECT_EQ(opener.Recorded(), address + "\n");
}

TEST(FeedbackPageRatingTest, ARefusedAddressStartsNothing) {
    LogCapture logs;
    RecordingOpener opener;
    FeedbackPageRating rating("file:///etc/passwd", opener.script.string());
    rating.RequestRating();
    EXPECT_TRUE(rating.WaitForOpeners().empty());
    EXPECT_FALSE(opener.Ran());
    EXPECT_TRUE(logs.Contains(LogLevel::Warning, "not an http(s) address"));
}

TEST(FeedbackPageRatingTest, AMissingOpenerIsLoggedAndTheGameGoesOn) {
    LogCapture logs;
    TempDir dir("no-opener");
    FeedbackPageRating rating("https://example.org", (dir / "missing").string());
    rating.RequestRating();
    // Nothing was started, so there is no exit code to collect.
    EXPECT_TRUE(rating.WaitForOpeners().empty());
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "cannot start"));
}

TEST(FeedbackPageRatingTest, TheAddressComesFromTheSettings) {
    TempDir dir("rating-settings");
    std::ofstream(dir / "defaults.json") << R"({"rating": {"feedback_url": ""}})";
    std::ofstream(dir / "user.json") << R"({"rating": {"feedback_url": "https://example.org/tell-us"}})";
    ASSERT_TRUE(Settings::Load(dir / "defaults.json", std::nullopt));
    // The rating is made anew after each Load, so it is built from the settings of that moment; an
    // empty address means no dialog.
    EXPECT_FALSE(FeedbackPageRating::FromSettings()->HasDialog());
    ASSERT_TRUE(Settings::Load(dir / "defaults.json", dir / "user.json"));
    const auto rating = FeedbackPageRating::FromSettings();
    EXPECT_TRUE(rating->HasDialog());
    EXPECT_EQ(rating->Arguments().back(), "https://example.org/tell-us");
    // The settings are shared by the whole program and there is no fixture here to clear them for
    // later tests.
    Settings::Reset();
}

}  // namespace
}  // namespace sp
