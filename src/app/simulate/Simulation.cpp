/*
 * Plays the whole game without a screen on a manual clock and gathers what happened into a result.
 * Run seeds the random numbers and sets the clock, boots a host, then advances one game second at
 * a time: frames first, then the strategy's move through the bot, then the milestones. Strategies
 * with a schedule also leave and return, and that time is skipped by moving the clock. The figures
 * come from process-wide managers, so they are read while the host is up, and the shared scene is
 * reset once it is gone.
 */
#include "app/simulate/Simulation.h"

#include "app/GameHost.h"
#include "app/simulate/Bot.h"
#include "app/simulate/Strategy.h"
#include "core/Launch.h"
#include "economy/CurrencyMgr.h"
#include "economy/GradeMgr.h"
#include "economy/MapMgr.h"
#include "economy/RewardMgr.h"
#include "park/CustomerMgr.h"
#include "platform/device/Clock.h"
#include "platform/device/Random.h"
#include "platform/loop/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "services/AdManager.h"

#include <algorithm>
#include <cmath>

namespace sp {

namespace {

// Rounds to the nearest whole number. With a step of 1/60 the division could land just under 60,
// and a plain cast would cut it to 59.
constexpr int FRAMES_PER_SECOND = static_cast<int>(1.0 / FrameLoop::STEP_SECONDS + 0.5);
// Start-up takes a frame or two; more means the game could not start.
constexpr int MAX_BOOT_FRAMES = 300;
// Frames after a return for the welcome-back window to open.
constexpr int RETURN_FRAMES = 2;

// Sums over all worlds, so the figure covers more than the one being played.
double ParkGoldEarned() {
    double total = 0;
    for (int w = 0; w < MapMgr::Instance().GetMapCount(); ++w) total += CustomerMgr::Instance().GoldEarned(w);
    return total;
}

// Each unlocked world adds true, which counts as 1.
int WorldsUnlocked() {
    int count = 0;
    for (const auto& map : MapMgr::Instance().GetMapDataList()) count += MapMgr::Instance().IsMapUnLocked(map->MapId());
    return count;
}

int BoostsRunning() {
    int count = 0;
    for (const auto& info : RewardMgr::Instance().RewardInfos()) count += info->IsRewardUp();
    return count;
}

// Follows the game as it is played: samples, first times at each level and world, income.
class Recorder {
public:
    Recorder(SimulationResult& result, const Bot& bot) : result(result), bot(bot) {}

    // Income is the gold earned since the last sample over the hours played since then: 500 gold
    // in 60 played seconds makes 30000 per hour. When no time was played in between, as right
    // after an absence, the last rate is repeated. The earned total still moves on, so gold booked
    // while away does not swell the next rate. The first sample likewise takes what a save brings
    // along as its baseline.
    void Sample(double seconds, double playedSeconds) {
        const double earned = ParkGoldEarned();
        const double playedHours = (playedSeconds - lastPlayed) / 3600.0;
        SimulationSample row;
        row.hours = seconds / 3600.0;
        row.level = GradeMgr::Instance().CurGrade();
        row.gold = CurrencyMgr::Instance().Gold();
        row.incomePerHour = playedHours > 0 ? (earned - lastEarned) / playedHours : lastIncome;
        row.world = MapMgr::Instance().CurrentMapId();
        row.worldsUnlocked = WorldsUnlocked();
        row.purchases = bot.Purchases();
        row.boostsRunning = BoostsRunning();
        result.timeline.push_back(row);
        lastEarned = earned;
        lastPlayed = playedSeconds;
        lastIncome = row.incomePerHour;
    }

    // try_emplace leaves an existing entry alone, so calling this every second keeps the first
    // time for each level and world.
    void Milestones(double seconds) {
        const double h = seconds / 3600.0;
        result.levelHours.try_emplace(GradeMgr::Instance().CurGrade(), h);
        for (const auto& map : MapMgr::Instance().GetMapDataList())
            if (MapMgr::Instance().IsMapUnLocked(map->MapId())) result.worldHours.try_emplace(map->MapId(), h);
    }

private:
    SimulationResult& result;
    const Bot& bot;
    double lastEarned = 0;
    double lastPlayed = 0;
    double lastIncome = 0;
};

}  // namespace

Simulation::Simulation(KeyValueStore& store_, Strategy& strategy_, double hours_, std::uint64_t seed_)
    : store(store_), strategy(strategy_), hours(hours_), seed(seed_) {}

SimulationResult Simulation::Run() {
    SimulationResult result;
    result.strategy = strategy.Name();
    result.seed = seed;
    result.hours = hours;
    // Both are set before the host exists, so start-up already runs on the seeded numbers and the
    // manual clock.
    Random::Seed(seed);
    Clock::UseManual(START_UNIX);
    {
        // This block ends the host's life before the scene is reset below.
        GameHost host(store);
        host.Boot();
        for (int frame = 0; frame < MAX_BOOT_FRAMES && !host.GetLaunch()->Initialised(); ++frame) host.Step();
        host.SetFocused(true);
        Bot bot(host);
        Recorder recorder(result, bot);
        // Read after start-up, so gold that came with a save does not count as earned.
        const double goldAtStart = CurrencyMgr::Instance().Gold();

        const double total = hours * 3600.0;
        const auto sessions = strategy.Schedule();
        double seconds = 0;
        double played = 0;
        // Without a schedule the run is one long session; the absence branch also tests
        // `sessions`, so it is never entered.
        double sessionLeft = sessions ? sessions->playSeconds : total;
        double nextSample = 0;
        double nextProgress = 0;
        // Levels and worlds open from the start are entered at hour 0, which the chart relies on
        // to leave them unmarked.
        recorder.Milestones(0);
        while (seconds < total) {
            if (seconds >= nextSample) {
                recorder.Sample(seconds, played);
                nextSample += SAMPLE_SECONDS;
            }
            if (progress && seconds >= nextProgress) {
                progress(seconds / total);
                nextProgress += total / 100.0;
            }
            if (sessions && sessionLeft <= 0) {
                // Leave as a phone application goes to the background, come back after the time
                // away, and take the welcome-back window.
                recorder.Sample(seconds, played);
                // Focus goes first and then the pause; the return undoes them in the opposite
                // order.
                host.SetFocused(false);
                host.SetPaused(true);
                // A return due at the very end still counts: K returns a day end the day with one.
                const double away = std::min(sessions->awaySeconds, total - seconds);
                // No frame is stepped while away, so an absence of hours costs no computing.
                // `played` stays put as well.
                Clock::AdvanceManual(away);
                seconds += away;
                host.SetPaused(false);
                host.SetFocused(true);
                host.StepFrames(RETURN_FRAMES);
                const double gold = bot.AnswerCollect(strategy.WatchesVideos());
                // Lists only returns that paid something.
                if (gold > 0) result.returns.push_back({away, gold});
                recorder.Sample(seconds, played);
                // Counted anew from the return. Otherwise the sample time would lag behind by the
                // whole absence, and every pass of the loop would add a row until it caught up.
                nextSample = seconds + SAMPLE_SECONDS;
                sessionLeft = sessions->playSeconds;
            }
            // An absence cut short by the end of the run leaves nothing to play.
            if (seconds >= total) break;
            host.StepFrames(FRAMES_PER_SECOND);
            seconds += 1;
            played += 1;
            sessionLeft -= 1;
            // The strategy gets one move per game second. Milestones follow it, so a world bought
            // now is dated to this second.
            strategy.Act(bot);
            recorder.Milestones(seconds);
        }
        recorder.Sample(seconds, played);
        if (progress) progress(1.0);

        // Worked out from the wallet, so it takes in gold from every source. Starting with 100,
        // spending 900 and ending with 250 gives 250 + 900 - 100 = 1050.
        result.goldEarned = CurrencyMgr::Instance().Gold() + bot.GoldSpent() - goldAtStart;
        result.videosWatched = AdManager::Instance().RewardedCompleted();
        result.purchasesByKind = bot.PurchasesByKind();
        result.goldSpent = bot.GoldSpent();
        result.offlineCollections = bot.OfflineCollections();
        result.offlineGold = bot.OfflineGold();
        host.SetPaused(true);
        host.Shutdown();
        result.frames = host.Frames();
    }
    Scene::Get().Reset();
    return result;
}

}  // namespace sp
