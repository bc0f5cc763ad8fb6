#pragma once
#include <nlohmann/json.hpp>

#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/StateDump.h"

namespace Corvane {

class GrowupAI;
class TimeRushActionAI;
class TimeRushManager;

// The "timerush" section of the --state dump: stage and scores, the turn-cycle state, the
// overflow count, the board with the window-pixel geometry a script needs to tap any cell, the
// growth row, and how many pushes the current game has had (scripts time their runs by it).
class TimeRushStateDump : public Engine::Component, public Engine::IStateWriter {
public:
    TimeRushManager* manager = nullptr;
    TimeRushActionAI* actionAI = nullptr;
    GrowupAI* growupAI = nullptr;
    void WriteState(nlohmann::json& root) const override;

    void OnEnable() override;
    void OnDisable() override;

private:
    int pushes_ = 0;
    Engine::Subscription pushSub_, levelSub_;
};

}  // namespace Corvane
