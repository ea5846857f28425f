#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sp {

class Bot;

// How a simulated player plays. A new strategy is one class here and one line in MakeStrategy.
class Strategy {
public:
    virtual ~Strategy() = default;
    virtual std::string Name() const = 0;
    // Called once a game second while the player is in the game.
    virtual void Act(Bot& bot) = 0;
    // Whether the player watches the rewarded video of a collect window.
    virtual bool WatchesVideos() const { return false; }
    // A player who is away between sessions: seconds in the game, then seconds away. Unset,
    // the player never leaves.
    struct Sessions {
        double playSeconds = 0;
        double awaySeconds = 0;
    };
    virtual std::optional<Sessions> Schedule() const { return std::nullopt; }
};

// "greedy", "cheapest", "ads", "idle" or "returns:K" (K from 1 to 24 returns a day); nullptr otherwise.
std::unique_ptr<Strategy> MakeStrategy(const std::string& name);
// The names MakeStrategy knows, for messages.
std::string StrategyNames();

}  // namespace sp
