/*
 * Reaches the rating service through ServiceSlot; with none installed, a request only raises a
 * counter and writes a log line.
 */
#include "platform/services/RatingService.h"

#include "platform/log/Log.h"
#include "platform/services/ServiceSlot.h"

namespace sp {

RatingService& RatingService::Get() { return ServiceSlot<RatingService, LogRatingService>::Get(); }
void RatingService::Set(RatingService* service) { ServiceSlot<RatingService, LogRatingService>::Set(service); }

void LogRatingService::RequestRating() {
    ++requests_;
    Log::Info("rating dialog requested");
}

}  // namespace sp
