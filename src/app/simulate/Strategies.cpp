#include "app/simulate/Bot.h"
#include "app/simulate/Strategy.h"

#include <algorithm>
#include <charconv>

namespace sp {

namespace {

// Purchases one bot second may make: enough to spend a collection, and a run still ends.
constexpr int MAX_PURCHASES_PER_ACT = 50;

// Buys the upgrade with the best income gain per gold, as long as one is affordable.
class GreedyStrategy : public Strategy {
public:
    std::string Name() const override { return "greedy"; }
    void Act(Bot& bot) override {
        bot.TakeLevelUp();
        bot.AnswerCollect(WatchesVideos());
        for (int i = 0; i < MAX_PURCHASES_PER_ACT; ++i) {
            const auto offers = bot.Affordable();
            if (offers.empty()) break;
            const auto best = std::max_element(offers.begin(), offers.end(), [](const Purchase& a, const Purchase& b) {
                return a.GainPerGold() < b.GainPerGold();
            });
            if (!bot.Buy(*best)) break;
        }
    }
};

// Buys whatever costs least, as long as something is affordable.
class CheapestStrategy : public Strategy {
public:
    std::string Name() const override { return "cheapest"; }
    void Act(Bot& bot) override {
        bot.TakeLevelUp();
        bot.AnswerCollect(false);
        for (int i = 0; i < MAX_PURCHASES_PER_ACT; ++i) {
            const auto offers = bot.Affordable();
            if (offers.empty()) break;
            const auto cheapest = std::min_element(offers.begin(), offers.end(),
                                                   [](const Purchase& a, const Purchase& b) { return a.cost < b.cost; });
            if (!bot.Buy(*cheapest)) break;
        }
    }
};

// Never buys: the pace of the park as it starts, the baseline the others are measured against.
class IdleStrategy : public Strategy {
public:
    std::string Name() const override { return "idle"; }
    void Act(Bot& bot) override {
        bot.TakeLevelUp();
        bot.AnswerCollect(false);
    }
};

// Greedy, and takes every rewarded video: boosts and tripled collections.
class AdsStrategy : public GreedyStrategy {
public:
    std::string Name() const override { return "ads"; }
    bool WatchesVideos() const override { return true; }
    void Act(Bot& bot) override {
        bot.TakeOffers();
        GreedyStrategy::Act(bot);
    }
};

// Greedy in short sessions, away in between, back `returns` times a day.
class ReturnsStrategy : public GreedyStrategy {
public:
    static constexpr double SESSION_SECONDS = 600;
    explicit ReturnsStrategy(int returns) : returns(returns) {}
    std::string Name() const override { return "returns:" + std::to_string(returns); }
    std::optional<Sessions> Schedule() const override {
        return Sessions{SESSION_SECONDS, 86400.0 / returns - SESSION_SECONDS};
    }

private:
    int returns;
};

}  // namespace

std::unique_ptr<Strategy> MakeStrategy(const std::string& name) {
    if (name == "greedy") return std::make_unique<GreedyStrategy>();
    if (name == "cheapest") return std::make_unique<CheapestStrategy>();
    if (name == "ads") return std::make_unique<AdsStrategy>();
    if (name == "idle") return std::make_unique<IdleStrategy>();
    const std::string prefix = "returns:";
    if (name.rfind(prefix, 0) == 0) {
        int returns = 0;
        const char* first = name.data() + prefix.size();
        const char* last = name.data() + name.size();
        const auto [end, error] = std::from_chars(first, last, returns);
        // Ten-minute sessions fit at most 24 times into a day with time away between them.
        if (error == std::errc{} && end == last && first != last && returns >= 1 && returns <= 24)
            return std::make_unique<ReturnsStrategy>(returns);
    }
    return nullptr;
}

std::string StrategyNames() { return "greedy, cheapest, ads, idle, returns:K (K from 1 to 24)"; }

}  // namespace sp
