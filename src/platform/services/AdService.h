#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace sp {

// The three kinds of advertisement a game can ask for.
enum class AdFormat { Interstitial, Rewarded, Banner };

// What an advertisement object reports back. The game sees each event on the main thread, inside
// a frame: services queue what they learn and hand it over in `AdService::DeliverEvents`.
enum class AdEventKind {
    Loaded,
    FailedToLoad,
    Opening,
    FailedToShow,
    EarnedReward,
    Closed,
    LeavingApplication,
};

std::string_view AdEventKindName(AdEventKind kind);

struct AdEvent {
    AdEventKind kind;
    // The service's own words for a failure; empty otherwise.
    std::string message;
};

// One advertisement of one kind, created for an ad unit. It is loaded once and shown at most
// once; the game makes a new object for the next advertisement.
class AdObject {
public:
    using Listener = std::function<void(const AdEvent&)>;

    virtual ~AdObject() = default;
    AdFormat Format() const { return format_; }
    const std::string& UnitId() const { return unitId_; }

    // Starts loading; the outcome arrives as a Loaded or FailedToLoad event.
    virtual void Load() = 0;
    virtual bool IsLoaded() const = 0;
    // Shows a loaded advertisement (a banner: shows it at the bottom of the screen). Showing one
    // that is not loaded does nothing.
    virtual void Show() = 0;

    // The one receiver of this object's events; set before Load.
    void SetListener(Listener listener) { listener_ = std::move(listener); }

protected:
    AdObject(AdFormat format, std::string unitId) : format_(format), unitId_(std::move(unitId)) {}
    // The listener may destroy this object (a reload after a close), so it runs from a copy.
    void Emit(const AdEvent& event) const {
        if (!listener_) return;
        const Listener listener = listener_;
        listener(event);
    }

private:
    AdFormat format_;
    std::string unitId_;
    Listener listener_;
};

// The advertising service of the platform.
class AdService {
public:
    virtual ~AdService() = default;

    // Starts the service; `onComplete` runs (inside a later DeliverEvents) once it can serve ads.
    virtual void Initialize(std::function<void()> onComplete) = 0;
    virtual std::unique_ptr<AdObject> Create(AdFormat format, const std::string& unitId) = 0;
    // Hands every queued event to its object's listener, in the order they happened. The game
    // calls this once per frame.
    virtual void DeliverEvents() = 0;

    // The service in use. Without one set, a scripted service whose ads are always ready is used.
    static AdService& Get();
    // nullptr switches back to the built-in scripted service.
    static void Set(AdService* service);
};

}  // namespace sp
