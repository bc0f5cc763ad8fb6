#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

// Handle of one subscription; unsubscribes when reset, reassigned or destroyed. Move-only.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
    Subscription(Subscription&& o) noexcept : cancel_(std::exchange(o.cancel_, nullptr)) {}
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            Reset();
            cancel_ = std::exchange(o.cancel_, nullptr);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    void Reset() {
        if (cancel_) std::exchange(cancel_, nullptr)();
    }
    bool Active() const { return static_cast<bool>(cancel_); }

private:
    std::function<void()> cancel_;
};

// A typed, synchronous callback list. Raise walks the list as it was when the raise began;
// a subscriber removed during the raise is skipped from then on.
template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    Event() : state_(std::make_shared<State>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    ~Event() {
        // Outstanding subscriptions only hold a weak reference; nothing to do.
    }

    [[nodiscard]] Subscription Subscribe(Callback callback) {
        uint64_t id = ++state_->nextId;
        state_->slots.push_back(Slot{id, std::move(callback), true});
        std::weak_ptr<State> weak = state_;
        return Subscription([weak, id] {
            if (auto s = weak.lock()) s->Remove(id);
        });
    }

    void Raise(Args... args) {
        auto keep = state_;  // the event's owner may die inside a callback
        State& s = *keep;
        const std::size_t count = s.slots.size();
        ++s.raising;
        for (std::size_t i = 0; i < count; ++i) {
            if (!s.slots[i].alive) continue;
            // Copy so a subscriber that unsubscribes itself does not destroy the running callable.
            Callback cb = s.slots[i].callback;
            cb(args...);
        }
        if (--s.raising == 0) s.Compact();
    }

    bool HasSubscribers() const {
        for (auto& slot : state_->slots)
            if (slot.alive) return true;
        return false;
    }

    std::size_t SubscriberCount() const {
        std::size_t n = 0;
        for (auto& slot : state_->slots) n += slot.alive ? 1 : 0;
        return n;
    }

    // Drops every subscriber (their handles become no-ops).
    void Clear() {
        for (auto& slot : state_->slots) slot.alive = false;
        state_->dirty = true;
        if (state_->raising == 0) state_->Compact();
    }

private:
    struct Slot {
        uint64_t id;
        Callback callback;
        bool alive;
    };
    struct State {
        std::vector<Slot> slots;
        uint64_t nextId = 0;
        int raising = 0;
        bool dirty = false;
        void Remove(uint64_t id) {
            for (auto& slot : slots)
                if (slot.id == id && slot.alive) {
                    slot.alive = false;
                    dirty = true;
                }
            if (raising == 0) Compact();
        }
        void Compact() {
            if (!dirty) return;
            std::erase_if(slots, [](const Slot& s) { return !s.alive; });
            dirty = false;
        }
    };
    std::shared_ptr<State> state_;
};

}  // namespace Engine
