#include "platform/services/RatingService.h"

#include "platform/log/Log.h"

namespace sp {

namespace {
LogRatingService& BuiltIn() {
    static LogRatingService service;
    return service;
}
RatingService* current = nullptr;
}  // namespace

RatingService& RatingService::Get() { return current ? *current : BuiltIn(); }
void RatingService::Set(RatingService* service) { current = service; }

void LogRatingService::RequestRating() {
    ++requests_;
    Log::Info("rating dialog requested");
}

}  // namespace sp
