#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace sp {

// Listeners of a control's event (a click, a value change), called in the order they were added.
template <typename... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = int;

    // A listener held by its owner: dropping or resetting it removes the listener, and once the
    // event itself is gone it does nothing, so the control and the listener's owner may be torn
    // down in either order.
    class Subscription {
    public:
        Subscription() = default;
        Subscription(Subscription&& other) noexcept
            : event_(std::exchange(other.event_, nullptr)), alive_(std::move(other.alive_)), id_(other.id_) {}
        Subscription& operator=(Subscription&& other) noexcept {
            if (this != &other) {
                Reset();
                event_ = std::exchange(other.event_, nullptr);
                alive_ = std::move(other.alive_);
                id_ = other.id_;
            }
            return *this;
        }
        ~Subscription() { Reset(); }

        void Reset() {
            if (Active()) event_->RemoveListener(id_);
            event_ = nullptr;
            alive_.reset();
        }
        // Still listening: neither reset nor outlived by its event.
        bool Active() const { return event_ && !alive_.expired(); }

    private:
        friend class UiEvent;
        Subscription(UiEvent* event, std::weak_ptr<void> alive, ListenerId id)
            : event_(event), alive_(std::move(alive)), id_(id) {}

        UiEvent* event_ = nullptr;
        std::weak_ptr<void> alive_;
        ListenerId id_ = 0;
    };

    UiEvent() = default;
    // A subscription points at one event: copies would leave it watching the wrong one.
    UiEvent(const UiEvent&) = delete;
    UiEvent& operator=(const UiEvent&) = delete;

    // The id removes this listener again.
    ListenerId AddListener(Listener listener) {
        listeners_.push_back({++lastId_, std::move(listener)});
        return lastId_;
    }
    // For a listener whose owner may outlive this event, or be destroyed before it.
    [[nodiscard]] Subscription Subscribe(Listener listener) {
        if (!alive_) alive_ = std::make_shared<char>(0);
        return Subscription(this, alive_, AddListener(std::move(listener)));
    }
    void RemoveListener(ListenerId id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    std::size_t ListenerCount() const { return listeners_.size(); }

    // A listener added or removed by another listener takes effect from the next call.
    void Invoke(Args... args) const {
        const std::vector<Entry> snapshot = listeners_;
        for (const Entry& e : snapshot) e.listener(args...);
    }

private:
    struct Entry {
        ListenerId id;
        Listener listener;
    };
    std::vector<Entry> listeners_;
    ListenerId lastId_ = 0;
    // Watched by the subscriptions; freed with the event.
    std::shared_ptr<void> alive_;
};

}  // namespace sp
