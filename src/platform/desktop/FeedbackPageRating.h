#pragma once

#include "platform/services/RatingService.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

namespace sp {

// A desktop has no store dialog: agreeing to rate opens a feedback page in the player's browser
// through the desktop's opener. The opener is started directly with an argument vector, never
// through a shell, and only for an http(s) address; without one there is nothing to open.
class FeedbackPageRating final : public RatingService {
public:
    static constexpr const char* ADDRESS_KEY = "rating.feedback_url";
    static constexpr const char* DEFAULT_OPENER = "xdg-open";

    explicit FeedbackPageRating(std::string address, std::string opener = DEFAULT_OPENER);
    ~FeedbackPageRating() override;
    FeedbackPageRating(const FeedbackPageRating&) = delete;
    FeedbackPageRating& operator=(const FeedbackPageRating&) = delete;

    // The address from the settings (empty when none is set).
    static std::unique_ptr<FeedbackPageRating> FromSettings();
    // An absolute http or https address of printable ASCII without spaces, with a host.
    static bool IsWebAddress(std::string_view address);

    bool HasDialog() const override { return valid_; }
    void RequestRating() override;

    // What the opener is started with: its name, then the address.
    std::vector<std::string> Arguments() const { return {opener_, address_}; }
    // Waits for every opener started so far to end (tests); their exit codes, in start order.
    std::vector<int> WaitForOpeners();

private:
    void ReapFinished();

    std::string address_;
    std::string opener_;
    bool valid_ = false;
    std::vector<pid_t> running_;
};

}  // namespace sp
