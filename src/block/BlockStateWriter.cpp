/*
 * Writes the running block game into the state dump as JSON, for a reader that works in window
 * pixels. It takes the GameManager and BlockKeyboard on its own object and converts world
 * positions through the main camera. The board, the tray and the held piece are filled in turn,
 * and the finished section is stored under "block", with a separate "cursor" at the root.
 */
#include "block/BlockStateWriter.h"

#include "block/BlockKeyboard.h"
#include "block/GameManager.h"
#include "block/Repository.h"
#include "platform/core/Camera.h"
#include "platform/core/Screen.h"

namespace Corvane {

namespace {
// Window pixels, origin top-left.
nlohmann::json WindowPoint(const Engine::Camera* camera, Engine::Vector3 world) {
    // Without a camera the world coordinates pass through unprojected, though y is still flipped.
    Engine::Vector3 screen = camera ? camera->WorldToScreenPoint(world) : world;
    // Screen y counts from the bottom: 100 in a window 600 high becomes 500.
    return {screen.x, static_cast<float>(Engine::Screen::height) - screen.y};
}
}  // namespace

void BlockStateWriter::WriteState(nlohmann::json& root) const {
    const auto* manager = GetComponent<GameManager>();
    // Without a manager neither "block" nor "cursor" is written.
    if (!manager) return;
    const Engine::Camera* camera = Engine::Camera::main();
    nlohmann::json block;
    block["score"] = manager->Score();
    block["bestScore"] = Repository::Instance().BestScore();
    block["step"] = manager->Step;
    block["isGameOver"] = manager->IsGameOver;

    // Stays an empty object when there is no board, so the key is present either way.
    nlohmann::json board = nlohmann::json::object();
    if (const BackgroundManager* b = manager->backgroundManager) {
        nlohmann::json values = nlohmann::json::array(), colors = nlohmann::json::array(),
                       cells = nlohmann::json::array();
        for (int r = 0; r < b->gridRowSize; ++r) {
            nlohmann::json valueRow = nlohmann::json::array(), colorRow = nlohmann::json::array(),
                           cellRow = nlohmann::json::array();
            for (int c = 0; c < b->gridColumnSize; ++c) {
                valueRow.push_back(b->GetGridValue(r, c));
                colorRow.push_back(ColorToRGBAHex(b->GetColor(r, c)));
                Engine::Vector2 local = b->CellLocalCentre(r, c);
                // Centres are local to the board, so its transform must be applied before the
                // camera's.
                cellRow.push_back(WindowPoint(camera, b->transform().TransformPoint({local.x, local.y, 0})));
            }
            values.push_back(valueRow);
            colors.push_back(colorRow);
            cells.push_back(cellRow);
        }
        board = {{"rows", b->gridRowSize}, {"columns", b->gridColumnSize}, {"values", values},
                 {"colors", colors}, {"cellScreen", cells}};
    }
    block["board"] = board;

    // 0.01 units per pixel gives 100 pixels per unit. The test avoids dividing by zero; the
    // fallback of 1 leaves offsets in world units.
    float pixelsPerUnit = camera && camera->UnitsPerPixel() > 0 ? 1.f / camera->UnitsPerPixel() : 1.f;
    nlohmann::json tray = nlohmann::json::array();
    for (const Block* piece : manager->CurrentBlocks()) {
        nlohmann::json matrix = nlohmann::json::array();
        for (int r = 0; r < piece->GetRowLength(); ++r) {
            nlohmann::json row = nlohmann::json::array();
            for (int c = 0; c < piece->GetColumnLength(); ++c) row.push_back(piece->CellValue(r, c));
            matrix.push_back(row);
        }
        // While dragged the piece is at full size, its centre touchOffsetY above the finger.
        Engine::Vector3 start = piece->CalculateStartOffset();
        // "screen" is where to press, and "dragAnchorOffset" leads from the finger to the top-left
        // cell during a drag. With start (-1, 0.5), touchOffsetY 2 and 100 pixels per unit it is
        // (-100, -250); y is negated because window y runs down.
        tray.push_back({{"placeIndex", piece->PlacementIndex},
                        {"type", piece->TypeIndex},
                        {"rotation", piece->RotateCount},
                        {"color", ColorToRGBAHex(piece->GetBlockColor())},
                        {"matrix", matrix},
                        {"screen", WindowPoint(camera, piece->transform().position())},
                        {"dragAnchorOffset",
                         {start.x * pixelsPerUnit, -(start.y + manager->touchOffsetY) * pixelsPerUnit}}});
    }
    block["tray"] = tray;

    // The piece the keys hold and the cell under its top-left matrix cell.
    const auto* keys = GetComponent<BlockKeyboard>();
    // Goes through Picked(), which returns null for a piece that was already placed or released.
    const Block* picked = keys ? keys->Picked() : nullptr;
    if (picked) {
        GridIndex cell = keys->Cell();
        block["picked"] = {{"placeIndex", picked->PlacementIndex}, {"cell", {cell.first, cell.second}}, {"fits", keys->Fits()}};
        // Column first, as x and y, whereas "cell" above is row first.
        root["cursor"] = {cell.second, cell.first};
    } else {
        // Explicit nulls keep both keys in the dump when nothing is held.
        block["picked"] = nullptr;
        root["cursor"] = nullptr;
    }
    root["block"] = block;
}

}  // namespace Corvane
