#pragma once
#include <functional>
#include <optional>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/StateDump.h"

namespace Engine {
class SpriteRenderer;
class TextMesh;
}  // namespace Engine

namespace Corvane {

class BaseLevelGrid;
class BoardCursor;
class PropsActionManager;

// Hover preview on a desktop: while a mouse pointer (never a touch) rests on a gem board that
// waits for a tap, or the keyboard's cell cursor when it moved last, the group a tap there would
// pop is outlined and the points it would pay are shown beside it; while a prop is selected, the
// cells the prop would hit are outlined instead. It only looks at the board, never changes it.
class BoardHover : public Engine::Component, public Engine::IStateWriter {
public:
    // The group under the pointer.
    struct Group {
        int x = 0, y = 0;  // the cell under the pointer
        int count = 0;
        int points = 0;
        const char* prop = nullptr;  // the selected prop's name: its cells, no points
    };

    BaseLevelGrid* levelGrid = nullptr;
    // Whether the board takes a tap now (the turn cycle waits for one).
    std::function<bool()> acceptsTap;
    // A selected prop is previewed instead of the group; the cursor is a second pointer.
    PropsActionManager* propsActionManager = nullptr;
    BoardCursor* cursor = nullptr;
    // The points a group of n gems pays in this mode.
    std::function<int(int)> points;
    // Prop gems fire on a tap instead of popping with their neighbours (time rush).
    bool propGemsFire = false;
    int matchLimitCount = 2;

    Engine::TextMesh* label = nullptr;             // "+125" beside the group
    Engine::SpriteRenderer* labelBack = nullptr;   // the label's plate
    Engine::Color lineColor = Engine::Color::Hex(0xFFF3C4);
    Engine::Color shadowColor = Engine::Color::Hex(0x1B0F3A);
    Engine::Color fillColor{1, 1, 1, 0.16f};
    float lineWidth = 0.09f;  // of a cell

    const std::optional<Group>& Current() const { return current_; }

    void Awake() override;
    void Update() override;
    void WriteState(nlohmann::json& root) const override;

private:
    std::optional<Group> current_;
    std::vector<Engine::SpriteRenderer*> pieces_;  // fill, shadow and line pieces, reused
    // Kept between frames, so a hover allocates nothing once they have grown.
    std::vector<std::pair<int, int>> cells_;
    mutable std::vector<GemGridPosition*> group_;
    std::vector<char> inGroup_;  // the cells of cells_, as a mask of the board
    size_t used_ = 0;
    bool fromCursor_ = false;  // the cursor moved after the mouse did
    int cursorMoves_ = 0;
    Engine::Vector2 lastMouse_{-1, -1};
    // The cell a tap would land on now, from the mouse or the cursor; false for none.
    bool TargetCell(int& x, int& y) const;
    std::optional<Group> Find(std::vector<std::pair<int, int>>& cells) const;
    void Draw(const std::vector<std::pair<int, int>>& cells);
    Engine::SpriteRenderer* Piece(Engine::Color color, int order, Engine::Vector2 centre, Engine::Vector2 size);
};

// The hover preview over `grid`, with its pieces and label on an object of its own.
BoardHover* AddBoardHover(BaseLevelGrid& grid, std::function<bool()> acceptsTap, std::function<int(int)> points,
                          PropsActionManager* props = nullptr, BoardCursor* cursor = nullptr);

}  // namespace Corvane
