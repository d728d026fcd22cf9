// Event<Args...>: an event source as the front end sees it. Handlers run synchronously,
// in the order they subscribed, on the raising thread; raising with no subscriber is
// allowed; a handler may subscribe, unsubscribe or raise again while the event is being
// raised (it works on a snapshot of the subscribers, skipping those removed meanwhile).
// Reference arguments (Event<Variant&>) let a handler answer the raiser.
// Not thread-safe: an event belongs to its object's thread.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace automation {

template <class... Args>
class Event {
    struct Slot {
        uint64_t token;
        std::function<void(Args...)> handler;
        bool active = true;
    };
    struct State {
        std::vector<std::shared_ptr<Slot>> subscribers;
        uint64_t next = 1;
        void Remove(uint64_t token) {
            auto it = std::find_if(subscribers.begin(), subscribers.end(),
                                   [&](const auto& s) { return s->token == token; });
            if (it == subscribers.end()) return;
            (*it)->active = false;
            subscribers.erase(it);
        }
    };

  public:
    using Token = uint64_t;

    // Ends a subscription when it goes out of scope; outliving the event is harmless.
    class Subscription {
      public:
        Subscription() = default;
        Subscription(std::weak_ptr<State> state, Token token)
            : state_(std::move(state)), token_(token) {}
        Subscription(Subscription&& o) noexcept
            : state_(std::move(o.state_)), token_(std::exchange(o.token_, 0)) {}
        Subscription& operator=(Subscription&& o) noexcept {
            if (this != &o) {
                Reset();
                state_ = std::move(o.state_);
                token_ = std::exchange(o.token_, 0);
            }
            return *this;
        }
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;
        ~Subscription() { Reset(); }
        void Reset() {
            if (auto s = state_.lock(); s && token_) s->Remove(token_);
            token_ = 0;
            state_.reset();
        }

      private:
        std::weak_ptr<State> state_;
        Token token_ = 0;
    };

    Event() = default;
    // An event belongs to its object: copying the object gives a copy no subscribers.
    Event(const Event&) : Event() {}
    Event& operator=(const Event&) { return *this; }

    Token Subscribe(std::function<void(Args...)> handler) {
        // Made at the first subscriber: most events of objects made by the thousand have
        // none.
        if (!state_) state_ = std::make_shared<State>();
        const Token t = state_->next++;
        state_->subscribers.push_back(std::make_shared<Slot>(Slot{t, std::move(handler)}));
        return t;
    }
    // Subscribes for the lifetime of the returned object.
    [[nodiscard]] Subscription Connect(std::function<void(Args...)> handler) {
        return Subscription(state_, Subscribe(std::move(handler)));
    }
    void Unsubscribe(Token token) {
        if (state_) state_->Remove(token);
    }
    void Clear() {
        if (!state_) return;
        for (auto& s : state_->subscribers) s->active = false;
        state_->subscribers.clear();
    }

    void Raise(Args... args) const {
        if (!state_ || state_->subscribers.empty()) return;
        auto keep = state_;  // a handler may destroy the owner of this event
        if (keep->subscribers.size() == 1) {
            // The usual single subscriber is its own snapshot.
            const auto slot = keep->subscribers.front();
            if (slot->active) slot->handler(args...);
            return;
        }
        const auto snapshot = keep->subscribers;
        for (const auto& slot : snapshot)
            if (slot->active) slot->handler(args...);
    }
    void operator()(Args... args) const { Raise(args...); }

  private:
    std::shared_ptr<State> state_;  // null until the first subscriber
};

}  // namespace automation
