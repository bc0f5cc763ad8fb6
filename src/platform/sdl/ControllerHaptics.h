#pragma once
#include "platform/core/Haptics.h"

namespace Engine {

// Desktop vibration: rumbles the first game controller that can, and does nothing when there
// is none (a controller plugged in later is found on the next vibration).
class ControllerHaptics : public IHaptics {
public:
    ~ControllerHaptics() override;
    void Init() override;
    void Vibrate(int milliseconds) override;
    bool HasController() const { return controller_ != nullptr; }

private:
    bool FindController();
    void* controller_ = nullptr;  // SDL_GameController*
    bool initialised_ = false;
};

}  // namespace Engine
