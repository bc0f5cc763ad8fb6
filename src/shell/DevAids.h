#pragma once
#include <vector>

#include "platform/core/GameObject.h"

namespace Engine {
class TextMesh;
}

namespace Corvane {

class BaseLevelGrid;
struct GemSO;

// Developer aids exist only in a run started with --dev.
void SetDeveloperAidsEnabled(bool enabled);
bool DeveloperAidsEnabled();

// Prints each cell's position, kind and flags over the board while shown (F3 toggles it).
class GridStateOverlay : public Engine::Component {
public:
    BaseLevelGrid* levelGrid = nullptr;
    float fontSize = 0.24f;  // of a cell

    void Toggle();
    bool IsShown() const { return shown_; }
    void Update() override;

private:
    void Build();
    bool shown_ = false;
    Engine::GameObject* layer_ = nullptr;
    std::vector<Engine::TextMesh*> labels_;  // row by row, x fastest
};

// Replaces the gem under the pointer with `kinds[kindIndex]` on G. Switched off when created:
// F4 switches it on and picks the next kind.
class GemReplaceTester : public Engine::Component {
public:
    BaseLevelGrid* levelGrid = nullptr;
    std::vector<const GemSO*> kinds;
    int kindIndex = -1;

    void Awake() override { SetEnabled(false); }
    void NextKind();
    const GemSO* Kind() const;
    // Replaces the gem at the pointer; false when the pointer is on no gem.
    bool ReplaceAtPointer();
    void Update() override;
};

// Reads the developer keys and drives the overlay and the tester.
class DevAidKeys : public Engine::Component {
public:
    GridStateOverlay* overlay = nullptr;
    GemReplaceTester* tester = nullptr;
    void Update() override;
};

}  // namespace Corvane
