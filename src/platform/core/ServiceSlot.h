#pragma once
// One swappable platform service (the ad and analytics SDKs, the audio output, haptics): the
// installed implementation, or a stand-in made on first use. Tests install fakes through it.
#include <functional>
#include <memory>
#include <utility>

namespace Engine {

template <class Interface>
class ServiceSlot {
public:
    explicit ServiceSlot(std::function<std::unique_ptr<Interface>()> makeFallback) : makeFallback_(std::move(makeFallback)) {}

    Interface& Get() {
        if (!current_) current_ = makeFallback_();
        return *current_;
    }
    // The service in use, or null while none was made yet.
    Interface* Peek() const { return current_.get(); }
    // Puts `next` in (null: the stand-in comes back on next use); returns the one it replaces.
    std::unique_ptr<Interface> Set(std::unique_ptr<Interface> next) { return std::exchange(current_, std::move(next)); }
    template <class T, class... A>
    T* Install(A&&... args) {
        auto next = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = next.get();
        Set(std::move(next));
        return raw;
    }

private:
    std::function<std::unique_ptr<Interface>()> makeFallback_;
    std::unique_ptr<Interface> current_;
};

// Gives a service interface its class-wide Current / SetCurrent / Install over one slot;
// `Service::MakeFallback()` builds the stand-in. The slot is reset with every class-wide instance.
template <class Service>
class SwappableService {
public:
    // The service in use; the stand-in until one is set.
    static Service& Current() { return Slot().Get(); }
    static void SetCurrent(std::unique_ptr<Service> service) { Slot().Set(std::move(service)); }
    template <class T, class... A>
    static T* Install(A&&... args) {
        return Slot().template Install<T>(std::forward<A>(args)...);
    }
    static ServiceSlot<Service>& Slot() {
        static ServiceSlot<Service> slot{[] { return Service::MakeFallback(); }};
        return slot;
    }
};

}  // namespace Engine
