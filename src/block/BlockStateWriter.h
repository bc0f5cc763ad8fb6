#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/StateDump.h"

namespace Corvane {

// The "block" section of the --state dump: score, board cells with their window-pixel centres
// and the tray pieces with where to press and how far the piece rides from the finger.
class BlockStateWriter : public Engine::Component, public Engine::IStateWriter {
public:
    void WriteState(nlohmann::json& root) const override;
};

}  // namespace Corvane
