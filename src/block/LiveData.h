#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Qor {

// An observable value: observers are told the value when they subscribe and on every change.
template <class T>
class LiveData {
public:
    // A named callback; its identity is the shared object, its text form the name.
    struct Observer {
        std::string name;
        std::function<void(const T&)> callback;
        const std::string& ToString() const { return name; }
    };
    using ObserverRef = std::shared_ptr<const Observer>;

    static ObserverRef MakeObserver(std::string name, std::function<void(const T&)> callback) {
        return std::make_shared<const Observer>(Observer{std::move(name), std::move(callback)});
    }

    LiveData() = default;
    explicit LiveData(T value) : data(std::move(value)) {}

    // Throws std::invalid_argument when `observer` already observes this value.
    void Observe(const ObserverRef& observer) {
        if (!observer) return;
        if (std::find(observers.begin(), observers.end(), observer) != observers.end())
            throw std::invalid_argument(observer->ToString() + " 重复添加观察");
        if (observer->callback) observer->callback(data);
        observers.push_back(observer);
    }
    void Remove(const ObserverRef& observer) { std::erase(observers, observer); }
    void SetValue(T value) {
        data = std::move(value);
        auto snapshot = observers;  // an observer may remove itself
        for (const auto& o : snapshot)
            if (o->callback) o->callback(data);
    }
    const T& GetValue() const { return data; }
    size_t ObserverCount() const { return observers.size(); }

private:
    std::vector<ObserverRef> observers;
    T data{};
};

}  // namespace Qor
