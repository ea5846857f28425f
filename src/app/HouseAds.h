#pragma once

#include "platform/services/HouseAdService.h"

#include <array>

namespace sp {

class GameHost;

// The desktop's house advertisements with the game's own content: tips about the park, its
// features and the player's progress, in the player's language. Installed as the advertising
// service and as the layer in front of the game that takes presses first.
class HouseAds {
public:
    // The timings from the settings file.
    HouseAds();
    explicit HouseAds(HouseAdTiming timing, HouseAdService::RealClock clock = {});
    ~HouseAds();
    HouseAds(const HouseAds&) = delete;
    HouseAds& operator=(const HouseAds&) = delete;

    // Serves the game's advertisements from now on and puts the cards in front of the host's
    // presses (this object must outlive the host). The destructor stops serving.
    void Install(GameHost& host);

    // The content of the next advertisement of the kind; each kind goes round the list on its own.
    HouseAdContent Next(AdFormat format);

    HouseAdService& Service() { return service; }

private:
    HouseAdService service;
    // Where each kind is in the list, by AdFormat: a video starts with the player's progress.
    std::array<int, 3> next{5, 0, 1};
};

}  // namespace sp
