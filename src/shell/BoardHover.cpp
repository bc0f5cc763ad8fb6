/*
 * Previews what a tap on the board would hit. Each Update decides whether the mouse or the cell
 * cursor moved last, Find turns that pointer's cell into a group and a list of cells, and Draw
 * outlines the cells with pooled sprites. The result stays in current_, which also feeds the label
 * and the state dump. AddBoardHover creates the label and its plate hidden, and Draw switches them
 * on when there are points to show.
 */
#include "shell/BoardHover.h"

#include <algorithm>
#include <string>

#include "board/BaseLevelGrid.h"
#include "content/ArtKit.h"
#include "content/GemSO.h"
#include "platform/core/Application.h"
#include "platform/core/Camera.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/core/UI.h"
#include "props/PropsActionManager.h"
#include "shell/BoardCursor.h"

namespace Corvane {

using Engine::Input;
using Engine::Vector2;

// A missing field is only logged. Find tests both again and returns no group, so the preview stays
// blank.
void BoardHover::Awake() {
    if (!levelGrid) Engine::Log::Error("BoardHover on '" + gameObject()->name + "': levelGrid is not set");
    if (!points) Engine::Log::Error("BoardHover on '" + gameObject()->name + "': points is not set");
}

bool BoardHover::TargetCell(int& x, int& y) const {
    // This branch needs neither camera nor mouse, but it has to test for dialogs itself, because
    // the user interface test further down concerns the mouse pointer only.
    if (fromCursor_ && cursor && cursor->Shown()) {
        if (BoardCursor::DialogOpen()) return false;
        x = cursor->X();
        y = cursor->Y();
        return true;
    }
    // A touch screen has no pointer resting anywhere; a mouse that never moved has no place yet.
    if (Engine::Application::isMobilePlatform || !Input::mouseSeen() || Input::touchCount() > 0) return false;
    // A tap there would land on a button or a dialog, not on the board.
    if (Engine::EventSystem::IsPointerOverGameObject()) return false;
    const Engine::Camera* camera = Engine::Camera::main();
    if (!camera) return false;
    Engine::Vector3 world = camera->ScreenToWorldPoint(Input::mousePosition());
    // The resulting cell may lie off the board; Find checks the range before it queries the grid.
    levelGrid->GetXY({world.x, world.y, 0}, x, y);
    return true;
}

std::optional<BoardHover::Group> BoardHover::Find(std::vector<std::pair<int, int>>& cells) const {
    // Cleared before the guards, so no early return leaves last frame's cells behind. An unset
    // acceptsTap counts as a board that takes taps.
    cells.clear();
    if (!levelGrid || !levelGrid->grid || !points || (acceptsTap && !acceptsTap())) return std::nullopt;
    int x = 0, y = 0;
    if (!TargetCell(x, y)) return std::nullopt;
    if (!levelGrid->IsValidPosition(x, y) || levelGrid->IsEmpty(x, y)) return std::nullopt;
    // A selected prop is handled before the gem group, so the match limit does not apply to it;
    // one cell in its area is enough for a preview.
    if (propsActionManager && propsActionManager->HasSelectAction()) {
        BasePropsAction* prop = propsActionManager->selectedAction;
        for (const GemGridPosition* cell : prop->PreviewArea(levelGrid, x, y))
            if (cell) cells.emplace_back(cell->x, cell->y);
        if (cells.empty()) return std::nullopt;
        // A prop without a propsSO gives an empty string, not null, because a null prop marks a
        // gem group to Draw and WriteState. The name is not copied, so its owner must outlive this
        // Group.
        return Group{x, y, static_cast<int>(cells.size()), 0, prop->propsSO ? prop->propsSO->propsName.c_str() : ""};
    }
    const GemSO* kind = levelGrid->GetGemSO(x, y);
    if (propGemsFire && kind && kind->isProps) return std::nullopt;
    group_.clear();
    levelGrid->GetAllMatchGemGridPositions(group_, x, y);
    int count = static_cast<int>(group_.size());
    // With the default limit of 2, a count of 1 gives no preview.
    if (count < matchLimitCount) return std::nullopt;
    for (const GemGridPosition* cell : group_)
        if (cell) cells.emplace_back(cell->x, cell->y);
    return Group{x, y, count, points(count)};
}

void BoardHover::Update() {
    // Whichever pointer moved last: the mouse, or the cursor's arrow keys.
    const Engine::Vector2 mouse = Input::mousePosition().xy();
    if (Input::mouseSeen() && (mouse.x != lastMouse_.x || mouse.y != lastMouse_.y)) fromCursor_ = false;
    lastMouse_ = mouse;
    // Comparing the move counter instead of the position also notices a step against the board's
    // edge, which leaves the cell unchanged. As this test follows the mouse's, the cursor wins
    // when both moved in one frame.
    if (cursor && cursor->Moves() != cursorMoves_) {
        cursorMoves_ = cursor->Moves();
        fromCursor_ = true;
    }
    current_ = Find(cells_);
    Draw(cells_);
}

// Hands out the next pooled sprite and creates one only when the pool is used up. Draw resets
// used_ before the first call and hides the rest after the last. A sprite may have been a fill in
// one frame and a line in the next, so colour, order, size and position are set on each call.
Engine::SpriteRenderer* BoardHover::Piece(Engine::Color color, int order, Vector2 centre, Vector2 size) {
    if (used_ == pieces_.size()) {
        auto* object = Engine::GameObject::Create("HoverPiece", &transform());
        auto* sprite = object->AddComponent<Engine::SpriteRenderer>();
        sprite->sprite = ArtKit::Get("white");
        pieces_.push_back(sprite);
    }
    Engine::SpriteRenderer* piece = pieces_[used_++];
    piece->color = color;
    piece->sortingOrder = order;
    piece->size = size;
    piece->gameObject()->transform.SetPosition({centre.x, centre.y, 0});
    if (!piece->enabled()) piece->SetEnabled(true);
    return piece;
}

void BoardHover::Draw(const std::vector<std::pair<int, int>>& cells) {
    used_ = 0;
    if (current_ && levelGrid && levelGrid->grid) {
        // With a cell size of 1 and a lineWidth of 0.09, the line is 0.09 thick and its shadow
        // 0.198, so 0.054 of shadow shows on either side of the line.
        const float s = levelGrid->grid->GetCellSize(), half = s / 2, w = s * lineWidth, shadow = w * 2.2f;
        const int gw = levelGrid->GetGridWidth(), gh = levelGrid->GetGridHeight();
        // The mask is stored row by row, so on a board 8 cells wide cell (3, 2) has index 19.
        // Cells off the board have no place in it, and the lambda below searches the list for
        // those instead.
        inGroup_.assign(static_cast<size_t>(std::max(0, gw * gh)), 0);
        for (auto [x, y] : cells)
            if (x >= 0 && y >= 0 && x < gw && y < gh) inGroup_[static_cast<size_t>(y * gw + x)] = 1;
        auto in = [&](int x, int y) {
            if (x >= 0 && y >= 0 && x < gw && y < gh) return inGroup_[static_cast<size_t>(y * gw + x)] != 0;
            return std::find(cells.begin(), cells.end(), std::pair<int, int>{x, y}) != cells.end();
        };
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        for (auto [x, y] : cells) {
            Engine::Vector3 c = levelGrid->grid->GetWorldPosition(x, y);
            minX = std::min(minX, c.x), maxX = std::max(maxX, c.x);
            minY = std::min(minY, c.y), maxY = std::max(maxY, c.y);
            Piece(fillColor, 3, c.xy(), {s, s});  // over the cell, under its gem
            // The outline runs along every side that faces a cell outside the group; each piece
            // overlaps its neighbours by its width, so the corners close.
            const struct {
                int dx, dy;
            } sides[4] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
            // Sides shared by two cells of the group are skipped: two adjacent cells have 8 sides,
            // of which 6 are drawn, each as a shadow and a line.
            for (auto side : sides) {
                if (in(x + side.dx, y + side.dy)) continue;
                Vector2 at{c.x + static_cast<float>(side.dx) * half, c.y + static_cast<float>(side.dy) * half};
                bool across = side.dy != 0;
                Piece(shadowColor, 21, at, across ? Vector2{s + shadow, shadow} : Vector2{shadow, s + shadow});
                Piece(lineColor, 22, at, across ? Vector2{s + w, w} : Vector2{w, s + w});
            }
        }
        if (label && !current_->prop) {
            // Above the group, or under it when the group reaches the board's top row.
            label->text = '+';
            label->text += std::to_string(current_->points);
            bool top = levelGrid->GetGridHeight() - 1 <= static_cast<int>((maxY - levelGrid->grid->GetOrigin().y) / s + 0.5f);
            float y = top ? minY - half - label->fontSize * 0.7f : maxY + half + label->fontSize * 0.7f;
            // The text width is an estimate of 0.62 font sizes per character plus half a cell of
            // padding. With a cell size of 1 and a font size of 0.62, "+125" gives about 2.04.
            float width = label->fontSize * 0.62f * static_cast<float>(label->text.size()) + s * 0.5f;
            float left = levelGrid->grid->GetWorldPosition(0, 0).x - half + width / 2;
            float right = levelGrid->grid->GetWorldPosition(levelGrid->GetGridWidth() - 1, 0).x + half - width / 2;
            // Keeps the plate between the board's left and right edges. When it is wider than the
            // board, right falls below left; the max then keeps the bounds in order and the plate
            // starts at the left edge.
            float x = std::clamp((minX + maxX) / 2, left, std::max(left, right));
            label->gameObject()->transform.SetPosition({x, y, 0});
            if (labelBack) {
                labelBack->gameObject()->transform.SetPosition({x, y, 0});
                labelBack->size = {width, label->fontSize * 1.25f};
            }
        }
    }
    bool shown = current_.has_value() && !current_->prop;
    if (label && label->enabled() != shown) label->SetEnabled(shown);
    if (labelBack && labelBack->enabled() != shown) labelBack->SetEnabled(shown);
    // Hides the pieces a larger outline used in an earlier frame. With no group used_ is still 0,
    // so the whole pool is hidden.
    for (size_t i = used_; i < pieces_.size(); ++i)
        if (pieces_[i]->enabled()) pieces_[i]->SetEnabled(false);
}

void BoardHover::WriteState(nlohmann::json& root) const {
    if (!current_) {
        // The key is written even without a group, so a reader of the dump finds null instead of a
        // missing entry.
        root["hover"] = nullptr;
        return;
    }
    root["hover"] = {{"cell", {current_->x, current_->y}}, {"count", current_->count}, {"points", current_->points}};
    if (current_->prop) root["hover"]["prop"] = current_->prop;
}

BoardHover* AddBoardHover(BaseLevelGrid& grid, std::function<bool()> acceptsTap, std::function<int(int)> points,
                          PropsActionManager* props, BoardCursor* cursor) {
    auto* object = Engine::GameObject::Create("BoardHover");
    auto* plateObject = Engine::GameObject::Create("HoverPointsPlate", &object->transform);
    auto* plate = plateObject->AddComponent<Engine::SpriteRenderer>();
    plate->sprite = ArtKit::Get("panel_toast");
    plate->sortingOrder = 44;
    plate->SetEnabled(false);
    auto* textObject = Engine::GameObject::Create("HoverPoints", &object->transform);
    auto* text = textObject->AddComponent<Engine::TextMesh>();
    text->fontSize = grid.cellSize * 0.62f;
    text->color = Engine::Color::Hex(0xFFD34E);
    // One above the plate's 44, so the text is drawn over it.
    text->sortingOrder = 45;
    text->SetEnabled(false);
    return object->AddComponentWith<BoardHover>([&](BoardHover& h) {
        h.levelGrid = &grid;
        h.acceptsTap = std::move(acceptsTap);
        h.points = std::move(points);
        h.label = text;
        h.labelBack = plate;
        h.propsActionManager = props;
        h.cursor = cursor;
    });
}

}  // namespace Corvane
