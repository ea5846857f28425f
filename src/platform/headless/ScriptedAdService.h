#pragma once

#include "platform/services/AdService.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <memory>
#include <vector>

namespace sp {

// How a scripted advertising service answers.
enum class AdScript {
    Ready,     // every load succeeds; a rewarded video is watched to its end
    None,      // nothing ever loads (no answer at all, as with no network)
    Fail,      // every load fails with a message
    NoReward,  // loads succeed, but every rewarded video is closed before its reward
};

std::optional<AdScript> ParseAdScript(std::string_view text);
std::string_view AdScriptName(AdScript script);

// An advertising service for headless runs and tests: it shows nothing and answers by its script,
// `latencyFrames` frames (DeliverEvents calls) after each request.
class ScriptedAdService final : public AdService {
public:
    explicit ScriptedAdService(AdScript script = AdScript::Ready, int latencyFrames = 0);
    ScriptedAdService(const ScriptedAdService&) = delete;
    ScriptedAdService& operator=(const ScriptedAdService&) = delete;

    void Initialize(std::function<void()> onComplete) override;
    std::unique_ptr<AdObject> Create(AdFormat format, const std::string& unitId) override;
    void DeliverEvents() override;

    void SetScript(AdScript script) { script_ = script; }
    AdScript Script() const { return script_; }
    void SetLatencyFrames(int frames) { latencyFrames_ = frames < 0 ? 0 : frames; }

    // How many objects of the kind were created and how many were shown while loaded.
    int Created(AdFormat format) const;
    int Shown(AdFormat format) const;

private:
    class Object;
    // An object's events wait here; an object destroyed meanwhile never hears of them.
    struct Pending {
        std::int64_t due;
        std::weak_ptr<Object*> target;
        AdEvent event;
    };

    void Queue(const std::shared_ptr<Object*>& target, AdEvent event);

    AdScript script_;
    int latencyFrames_;
    std::int64_t frame_ = 0;
    std::optional<std::int64_t> initDue_;
    std::function<void()> onInitialized_;
    std::vector<Pending> pending_;
    int created_[3] = {0, 0, 0};
    int shown_[3] = {0, 0, 0};
};

}  // namespace sp
