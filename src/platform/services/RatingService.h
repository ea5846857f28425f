#pragma once

namespace sp {

// The platform's own "rate this app" dialog. The request has no answer: the game never learns
// whether the player rated.
class RatingService {
public:
    virtual ~RatingService() = default;
    virtual void RequestRating() = 0;
    // False where there is nothing to open (a desktop without a feedback page): the game then
    // thanks the player itself.
    virtual bool HasDialog() const { return true; }

    // The service in use. Without one set, LogRatingService is used.
    static RatingService& Get();
    // nullptr switches back to the built-in LogRatingService.
    static void Set(RatingService* service);
};

// For desktops and headless runs, which have no store dialog: logs the request and counts it.
class LogRatingService final : public RatingService {
public:
    void RequestRating() override;
    int RequestCount() const { return requests_; }

private:
    int requests_ = 0;
};

}  // namespace sp
