/*
 * Plays the part of an ad network by queueing events instead of calling back at once. Load and
 * Show pick their events by the script and pass them to Queue, which stamps each with a due frame.
 * DeliverEvents is the clock: it finishes a due initialization, emits the due events and then
 * advances the frame. The service must outlive the objects it creates, since they hold a reference
 * to it.
 */
#include "platform/headless/ScriptedAdService.h"

#include <algorithm>
#include <utility>

namespace sp {

namespace {
// The value indexes the counters, so every format must lie within 0 to 2.
int Index(AdFormat format) { return static_cast<int>(format); }
}  // namespace

std::optional<AdScript> ParseAdScript(std::string_view text) {
    if (text == "ready") return AdScript::Ready;
    if (text == "none") return AdScript::None;
    if (text == "fail") return AdScript::Fail;
    if (text == "no-reward") return AdScript::NoReward;
    return std::nullopt;
}

std::string_view AdScriptName(AdScript script) {
    switch (script) {
    case AdScript::Ready: return "ready";
    case AdScript::None: return "none";
    case AdScript::Fail: return "fail";
    case AdScript::NoReward: return "no-reward";
    }
    return "ready";
}

class ScriptedAdService::Object final : public AdObject {
public:
    // The object alone owns self_, and queued events hold it weakly; when the object dies, their
    // lock fails and they are dropped.
    Object(ScriptedAdService& service, AdFormat format, const std::string& unitId)
        : AdObject(format, unitId), service_(service), self_(std::make_shared<Object*>(this)) {}

    void Load() override {
        switch (service_.script_) {
        case AdScript::None: return;
        case AdScript::Fail:
            service_.Queue(self_, {AdEventKind::FailedToLoad, "scripted service: no ad to show"});
            return;
        case AdScript::Ready:
        case AdScript::NoReward: service_.Queue(self_, {AdEventKind::Loaded, {}}); return;
        }
    }

    bool IsLoaded() const override { return loaded_ && !shown_; }

    void Show() override {
        if (!IsLoaded()) return;
        ++service_.shown_[Index(Format())];
        // A banner queues no events and stays loaded, so each further Show counts again.
        if (Format() == AdFormat::Banner) return;
        // Never reset, so another load does not make this object showable again; the next ad needs
        // a new object.
        shown_ = true;
        service_.Queue(self_, {AdEventKind::Opening, {}});
        if (Format() == AdFormat::Rewarded && service_.script_ != AdScript::NoReward)
            service_.Queue(self_, {AdEventKind::EarnedReward, {}});
        service_.Queue(self_, {AdEventKind::Closed, {}});
    }

    void Deliver(const AdEvent& event) {
        // Set before the event goes out, so a listener can call Show straight from it.
        if (event.kind == AdEventKind::Loaded) loaded_ = true;
        Emit(event);
    }

private:
    ScriptedAdService& service_;
    std::shared_ptr<Object*> self_;
    bool loaded_ = false;
    bool shown_ = false;
};

ScriptedAdService::ScriptedAdService(AdScript script, int latencyFrames)
    : script_(script), latencyFrames_(latencyFrames < 0 ? 0 : latencyFrames) {}

void ScriptedAdService::Initialize(std::function<void()> onComplete) {
    onInitialized_ = std::move(onComplete);
    initDue_ = frame_ + latencyFrames_;
}

std::unique_ptr<AdObject> ScriptedAdService::Create(AdFormat format, const std::string& unitId) {
    ++created_[Index(format)];
    return std::make_unique<Object>(*this, format, unitId);
}

void ScriptedAdService::DeliverEvents() {
    if (initDue_ && *initDue_ <= frame_) {
        initDue_.reset();
        // Both the due frame and the callback are cleared before the call, so the callback may
        // itself call Initialize without its request being wiped.
        if (auto done = std::exchange(onInitialized_, nullptr)) done();
    }
    // Listeners may queue new events (a reload after a close); those wait for a later frame.
    std::vector<Pending> due;
    // The latency can change between requests, so the queue need not be sorted by due frame; the
    // stable partition keeps Opening, EarnedReward and Closed in order.
    auto firstLater = std::stable_partition(pending_.begin(), pending_.end(),
                                            [this](const Pending& p) { return p.due <= frame_; });
    due.assign(std::make_move_iterator(pending_.begin()), std::make_move_iterator(firstLater));
    pending_.erase(pending_.begin(), firstLater);
    for (const Pending& p : due) {
        // Locked at the moment of delivery because an earlier listener in this loop may have
        // destroyed the target.
        if (const auto target = p.target.lock()) (*target)->Deliver(p.event);
    }
    // Advancing last means a request made at frame 5 with latency 2 is delivered by the call that
    // runs at frame 7.
    ++frame_;
}

int ScriptedAdService::Created(AdFormat format) const { return created_[Index(format)]; }
int ScriptedAdService::Shown(AdFormat format) const { return shown_[Index(format)]; }

void ScriptedAdService::Queue(const std::shared_ptr<Object*>& target, AdEvent event) {
    pending_.push_back({frame_ + latencyFrames_, target, std::move(event)});
}

}  // namespace sp
