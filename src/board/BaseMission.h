#pragma once
#include <memory>

#include "board/GemGrid.h"
#include "platform/core/GameObject.h"

namespace Corvane {

// Turns a level number into a board: size, target score and the cell factory.
class BaseMission : public Engine::Component {
public:
    // The cell factory handed to BaseLevelGrid::CreateLevelGrid.
    virtual std::unique_ptr<GemGridPosition> CreateGemGridPosition(GemGridSystem& g, int x, int y) = 0;
    virtual void Load(int level) = 0;
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    virtual int GetLevel() const = 0;
    virtual int GetTargetScore() const = 0;
};

}  // namespace Corvane
