#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace sp {

class GameHost;

// Something the bot can buy now: its price, what it is and an estimate of the fraction by which
// it raises the park's income. Ranking by gain per gold needs no income figure: the income of
// the moment multiplies every candidate alike.
struct Purchase {
    std::string kind;  // "park", "ornament", "facility" or "world"
    std::string name;
    double cost = 0;
    double incomeGain = 0;
    std::function<void()> buy;
    double GainPerGold() const { return cost > 0 ? incomeGain / cost : 0; }
};

// The player's hands: what a strategy may do, each through the managers and windows the real
// buttons reach.
class Bot {
public:
    explicit Bot(GameHost& host) : host(host) {}

    // What the wallet can pay for in the current world, and the next world's unlock.
    std::vector<Purchase> Affordable() const;
    // Buys it when the wallet still holds its price; counts it by kind.
    bool Buy(const Purchase& purchase);
    // Asks for the level-up when the experience is there, as the level button does.
    void TakeLevelUp();
    // Answers an open collect window (level-up, offline earnings, gift): with the video for three
    // times the amount, or with the close button. Returns the amount of an offline collection.
    double AnswerCollect(bool withVideo);
    // Takes every rewarded offer the reward bar shows (the boosts, the long money boost, the
    // flying ring) with its video.
    void TakeOffers();

    int Purchases() const { return purchases; }
    const std::map<std::string, int>& PurchasesByKind() const { return byKind; }
    double GoldSpent() const { return spent; }
    int OfflineCollections() const { return offlineCollections; }
    double OfflineGold() const { return offlineGold; }

private:
    GameHost& host;
    int purchases = 0;
    std::map<std::string, int> byKind;
    double spent = 0;
    int offlineCollections = 0;
    double offlineGold = 0;
};

}  // namespace sp
