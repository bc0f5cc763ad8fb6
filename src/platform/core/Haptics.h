#pragma once
#include <memory>
#include <vector>

namespace Engine {

// Vibration. The desktop has none unless a game controller with rumble is present.
class IHaptics {
public:
    virtual ~IHaptics() = default;
    virtual void Init() = 0;
    virtual void Vibrate(int milliseconds) = 0;
};

class Haptics {
public:
    static IHaptics& Get();
    static void Set(std::unique_ptr<IHaptics> haptics);
    static bool IsInitialised();
    static void Init();  // once per process; later calls do nothing
    static void Vibrate(int milliseconds) { Get().Vibrate(milliseconds); }
    static void ResetForTests();
};

// Records every request (tests).
class RecordingHaptics : public IHaptics {
public:
    void Init() override { ++initCount; }
    void Vibrate(int milliseconds) override { vibrations.push_back(milliseconds); }
    int initCount = 0;
    std::vector<int> vibrations;
};

}  // namespace Engine
