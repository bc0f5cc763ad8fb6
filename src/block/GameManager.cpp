/*
 * Runs a block puzzle game: it deals three tray pieces, follows a drag, places or refuses the
 * piece, scores cleared lines and ends the game. Input arrives as commands that lead to
 * HandleDragingBlock and HandleReleaseBlock. A placement without full lines completes at once; one
 * with full lines completes when the last line effect has ended. OnBlockPlacementComplete then
 * removes the piece, frees the controller's DraggingBlock, refills an empty tray and tests for
 * game over. Start builds a fresh game before it restores a saved one.
 */
#include "block/GameManager.h"

#include <algorithm>
#include <string>

#include "block/InputController.h"
#include "block/Labels.h"
#include "block/Repository.h"
#include "block/SceneUtil.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Saturating.h"

namespace Corvane {

void TouchDownCommand::ExeCute() {
    if (!block) return;
    block->SetSpriteMove();
    // Tray pieces are shown at initialBlockSize; at scale 1 the piece is at full size for the
    // drag.
    block->transform().localScale = {1, 1, 1};
    block->CurrentState = Block::BlockState::Dragging;
}

void DraggingCommand::ExeCute() {
    if (manager && block) manager->HandleDragingBlock(block);
}

void DropCommand::ExeCute() {
    if (manager && block) manager->HandleReleaseBlock(block);
}

void GameManager::SetScore(int value) {
    score = value;
    UpdateScoreUI();
}

void GameManager::Awake() {
    inputController = GetComponent<InputController>();
    objUtil = GetComponent<ObjectPoolUtils>();
    diffcultyController = GetComponent<DiffcultyController>();
}

void GameManager::Start() {
    // Components added after this one are found here.
    if (!inputController) inputController = GetComponent<InputController>();
    if (!objUtil) objUtil = GetComponent<ObjectPoolUtils>();
    if (!diffcultyController) diffcultyController = GetComponent<DiffcultyController>();
    InitializeGameManager();
    // Comes after the setup, so a restored game replaces a board and tray that already exist. With
    // no save, the fresh game stands.
    TryRestorePauseData();
    isStarted = true;
}

void GameManager::OnApplicationPause(bool paused) {
    // Before the restore has run, the game in memory is an empty one that must not replace the save.
    if (paused && isStarted && !IsGameOver) SaveData();
}

void GameManager::SaveData() { SceneUtil::SaveBlocks(*this); }

void GameManager::TryRestorePauseData() {
    // Must come before the existence test, so that the test sees the outcome of the recovery.
    SceneUtil::RecoverInterruptedSave();
    if (!SceneUtil::isPauseDataExist()) return;
    SceneUtil::RestoreBlocks(*this);
    // A save taken during the clear of a game's last placement, or an edited one, can hold a
    // finished game: it ends as it would after that placement.
    if (!CanPlaceAnyBlockInUnfilledAreas()) OnGameOver();
}

void GameManager::InitializeGameManager() {
    if (!backgroundManager) {
        Engine::Log::Error("BackgroundManager reference is missing!");
    } else {
        backgroundManager->InitializeGridMatrix();
        backgroundManager->CreateBackground();
        backgroundManager->UpdateBackgroundSize();
    }
    // Runs without a board as well; the draw then gets a fill count of 0.
    CreateRandomBlocks();
    ResetInitialBlockSizes();
    PositionBlocksHorizontally();
}

void GameManager::ResetInitialBlockSizes() {
    for (auto* piece : mCurrentBlocks) SetBlockScale(piece, initialBlockSize);
}

void GameManager::PositionBlocksHorizontally() {
    for (auto* piece : mCurrentBlocks) PositionSingleBlock(piece, piece->PlacementIndex);
}

void GameManager::PositionSingleBlock(Block* piece, int blockIndex) {
    if (!piece) return;
    Engine::Vector3 tray = bottomArea ? bottomArea->transform.position() : Engine::Vector3{};
    // Parented before it is positioned, so the position set next is the one that holds.
    if (bottomArea) piece->transform().SetParent(&bottomArea->transform, true);
    // Slots 0, 1 and 2 are centred on world x = 0: a spacing of 3 gives -3, 0 and 3. Height and
    // depth come from the tray area.
    piece->transform().SetPosition(
        {horizontalSpacing * static_cast<float>(blockIndex) - horizontalSpacing, tray.y, tray.z});
}

void GameManager::SetBlockScale(Block* piece, float scale) {
    if (piece) piece->transform().localScale = {scale, scale, 1};
}

void GameManager::UpdateBlockHitAreaSize() {
    for (auto* piece : mCurrentBlocks) piece->SetHitAreaSize(hitAreaSize);
}

void GameManager::UpdateBlockSizesAndPosition() {
    ResetInitialBlockSizes();
    PositionBlocksHorizontally();
    UpdateBlockHitAreaSize();
}

void GameManager::CreateRandomBlocks() {
    // Appends without clearing, so the list must be empty beforehand or the slots are dealt twice.
    for (int slot = 0; slot < 3; ++slot) mCurrentBlocks.push_back(GenerateRandomBlock(slot));
}

Block* GameManager::GenerateRandomBlock(int placeIndex) {
    int type = GetRandomBlockTypeIndex();
    int rotation = Engine::Random::Range(0, 4);
    Engine::Color colour = GetRandomMaterialDesignColor();
    return GenerateBlock(placeIndex, type, rotation, colour);
}

int GameManager::GetRandomBlockTypeIndex() {
    if (!diffcultyController) return 0;
    return diffcultyController->Roll(Step, backgroundManager ? backgroundManager->FilledCount() : 0);
}

Engine::Color GameManager::GetRandomMaterialDesignColor() {
    const auto& palette = BlockConstants::COLORS();
    // Not random: the palette is walked in order and wraps, so index 7 gives entry 0 again.
    // RestartGame leaves the counter as it is.
    int i = colorIndex++;
    Engine::Color colour;
    TryParseHtmlString(palette[static_cast<size_t>(i % static_cast<int>(palette.size()))], colour);
    return colour;
}

Block* GameManager::GenerateBlock(int placeIndex, int type, int rotation, Engine::Color colour) {
    auto* object = Engine::GameObject::Create("block_" + std::to_string(placeIndex));
    auto* piece = object->AddComponent<Block>();
    piece->PlacementIndex = placeIndex;
    piece->SetBlockType(type);
    piece->RotateBlock(rotation);
    piece->SubBlockSize = subBlockSize;
    piece->Spacing = subBlockSpacing;
    piece->SetBlockColor(colour);
    piece->IdleSprite = idleSprite;
    piece->Make(subBlockTemplate);
    if (piece->IdleSprite) piece->SetSpriteIdle();
    piece->SetHitAreaSize(hitAreaSize);
    // Tray scale; TouchDownCommand raises it to 1 and ResetBlock brings it back.
    object->transform.localScale = {initialBlockSize, initialBlockSize, 1};
    return piece;
}

// Static, so listeners subscribe without a manager at hand, and the events of any manager reach
// them all.
Engine::Event<> GameManager::OnBlockPickUp;
Engine::Event<> GameManager::OnBlockDrop;
Engine::Event<int> GameManager::OnLinesClear;
Engine::Event<> GameManager::OnBlockGameOver;

void GameManager::ExecuteCommand(std::shared_ptr<ICommand> command) {
    // Stored before it runs, so the command is owned here during the call; null just clears the
    // last one.
    LastCommand = std::move(command);
    if (LastCommand) LastCommand->ExeCute();
}

void GameManager::HandleDragingBlock(Block* piece) {
    if (!piece) return;
    Engine::Vector3 touch = inputController ? inputController->currentTouchWorldPosition : Engine::Vector3{};
    // The piece rides touchOffsetY above the touch and keeps its own depth.
    piece->transform().SetPosition({touch.x, touch.y + touchOffsetY, piece->transform().position().z});
    if (!backgroundManager) return;
    GridIndex anchor = backgroundManager->GetBlockIndicesAtPosition(piece->GetStartBlockWorldPosition());
    // {-1, -1} means the top-left cell is over no board cell. The remembered anchor is reset too,
    // so coming back to the same cell shows the preview again.
    if (anchor == GridIndex{-1, -1}) {
        LastSelectGridPos = {-1, -1};
        backgroundManager->ClearSelectedGrids();
        return;
    }
    // The preview for this anchor is already settled, so the fit test runs once per cell entered
    // and not on every move.
    if (anchor == LastSelectGridPos) return;
    LastSelectGridPos = anchor;
    backgroundManager->ClearSelectedGrids();
    if (backgroundManager->CanPlaceBlock(*piece, anchor.first, anchor.second))
        backgroundManager->SetSelectedGridFromBlock(*piece);
}

void GameManager::HandleReleaseBlock(Block* piece) {
    if (!piece) return;
    // The preview is removed whether or not the piece fits.
    if (backgroundManager) backgroundManager->ClearSelectedGrids();
    if (backgroundManager && backgroundManager->CanPlaceBlock(*piece)) {
        Step = Engine::SaturatingAdd(Step, 1);
        // The cells are filled before OnBlockDrop is raised, so listeners see the board with the
        // piece on it.
        backgroundManager->FillGridMatrixFromBlock(*piece);
        OnBlockDrop.Raise();
        HandlePlacingBlock(piece);
    } else {
        ResetBlock(piece);
        // Cleared here for a refusal; after a placement OnBlockPlacementComplete does it, which
        // can be a whole clear effect later.
        if (inputController) inputController->DraggingBlock = nullptr;
    }
}

void GameManager::ResetBlock(Block* piece) {
    if (!piece) return;
    SetBlockScale(piece, initialBlockSize);
    piece->SetSpriteIdle();
    // A negative slot has no tray place, so such a piece stays where it is.
    if (piece->PlacementIndex >= 0) PositionSingleBlock(piece, piece->PlacementIndex);
    piece->CurrentState = Block::BlockState::Idle;
}

void GameManager::HandlePlacingBlock(Block* piece) {
    // Rows and columns are both read before anything is removed; clearing a row first would break
    // the columns that cross it.
    std::vector<int> rows = backgroundManager->GetFilledRows();
    std::vector<int> columns = backgroundManager->GetFilledColumns();
    if (rows.empty() && columns.empty()) {
        OnBlockPlacementComplete(piece);
        return;
    }
    // Hidden but kept, because its colour tints the effects and OnBlockPlacementComplete destroys
    // it at the end.
    piece->gameObject()->SetActive(false);
    backgroundManager->OnEliminateRowsAndColumns(rows, columns);
    // A cell shared by a row and a column does not lower the count: one row and two columns make 3
    // lines and 60 points.
    int count = static_cast<int>(rows.size() + columns.size());
    OnLinesClear.Raise(count);
    score = Engine::SaturatingAdd(score, 20 * count);
    UpdateScoreUI();
    // Taken out now so the refill sees just the pieces left; if this was the last, the new three
    // appear while the lines still clear.
    std::erase(mCurrentBlocks, piece);
    RefillBlocksIfNeeded();

    // Shared by all the callbacks below, which run after this function has returned.
    auto finished = std::make_shared<int>(0);
    float s = backgroundManager->gridBlockSize, p = backgroundManager->Pitch();
    float rowsF = static_cast<float>(backgroundManager->gridRowSize);
    float colsF = static_cast<float>(backgroundManager->gridColumnSize);
    std::vector<EffectController*> effects;
    // Row centres run down from the top of the board. With 8 rows, blocks of 1 and a pitch of 1.1,
    // row 2 lies at 4.4 - 0.5 - 2.2 + 0.02 = 1.72.
    for (int r : rows)
        effects.push_back(CreateEffect(piece->GetBlockColor(), 0, -0.02f,
                                       p * rowsF / 2 - s / 2 - p * static_cast<float>(r) + 0.02f));
    // The same formula mirrored, since columns run left to right; the bar is turned by 90 degrees
    // to stand upright.
    for (int c : columns)
        effects.push_back(CreateEffect(piece->GetBlockColor(), 90, s / 2 - p * colsF / 2 + p * static_cast<float>(c) - 0.02f,
                                       0.02f));
    for (auto* effect : effects) {
        if (!effect) {
            // Without an effect the line still counts as finished, so the turn cannot hang.
            *finished += 1;
            // With two lines and one effect missing, this brings the count to 1 and the end of the
            // other effect brings it to 2.
            if (*finished >= count) OnBlockPlacementComplete(piece);
            continue;
        }
        // Replaces the handler CreateEffect set, which just returns the object to the pool;
        // OnEliminateAnimEnd does that and counts the line as well. Set before PlayAnim so the end
        // is not missed.
        effect->AnimEndCallback = [this, effect, piece, count, finished](const std::string&) {
            *finished += 1;
            OnEliminateAnimEnd(effect, piece, count, *finished);
        };
        effect->PlayAnim();
    }
}

EffectController* GameManager::CreateEffect(Engine::Color colour, float rotation, float x, float y) {
    if (!objUtil || !effectTemplate) return nullptr;
    Engine::GameObject* object = objUtil->Create(KEY_EFFECT, effectTemplate, {0, 0, 0}, 0);
    if (!object) return nullptr;
    // Parented before the position is set, because x and y are relative to the board's centre.
    if (backgroundManager) object->transform.SetParent(&backgroundManager->transform(), false);
    object->transform.localPosition = {x, y, 0};
    auto* effect = object->GetComponent<EffectController>();
    if (!effect) return nullptr;
    effect->SetColor(colour);
    effect->SetEffectRotation({0, 0, rotation});
    effect->AnimEndCallback = [this, object](const std::string&) { objUtil->Destory(KEY_EFFECT, object); };
    return effect;
}

void GameManager::OnEliminateAnimEnd(EffectController* effect, Block* piece, int totalEliminateCount,
                                     int curEliminateCount) {
    // Each effect goes back to the pool at its own end, while the piece is completed when the last
    // one reports.
    if (effect && objUtil) objUtil->Destory(KEY_EFFECT, effect->gameObject());
    if (curEliminateCount >= totalEliminateCount) OnBlockPlacementComplete(piece);
}

void GameManager::CalculateIncreasedScoreAndSetScore(int eliminatedCount) {
    score = Engine::SaturatingAdd(score, 20 * eliminatedCount);
    UpdateScoreUI();
}

void GameManager::RefillBlocksIfNeeded() {
    // The tray is refilled when all three pieces are gone, not slot by slot.
    if (!mCurrentBlocks.empty()) return;
    CreateRandomBlocks();
    ResetInitialBlockSizes();
    PositionBlocksHorizontally();
}

bool GameManager::CanPlaceAnyBlockInUnfilledAreas() const {
    // No board or an empty tray also gives false, which the callers treat as game over; hence the
    // refill before the test.
    if (!backgroundManager) return false;
    for (auto* piece : mCurrentBlocks)
        if (backgroundManager->CanPlaceAnyBlock(*piece)) return true;
    return false;
}

void GameManager::OnBlockPlacementComplete(Block* piece) {
    if (piece) {
        // Finds nothing after a line clear, since HandlePlacingBlock has already removed the
        // piece; a plain placement needs it.
        std::erase(mCurrentBlocks, piece);
        piece->CurrentState = Block::BlockState::Idle;
        piece->gameObject()->SetActive(false);
        Engine::Destroy(piece->gameObject());
    }
    // Until this runs, BlockKeyboard::Pick refuses a new piece.
    if (inputController) inputController->DraggingBlock = nullptr;
    // Must precede the test below, or placing the last tray piece would end the game.
    RefillBlocksIfNeeded();
    if (!CanPlaceAnyBlockInUnfilledAreas()) OnGameOver();
}

void GameManager::OnGameOver() {
    auto& repository = Repository::Instance();
    // Stored before the event is raised, so a listener that reads the best score gets the new one.
    if (score > repository.BestScore()) repository.SetBestScore(score);
    IsGameOver = true;
    OnBlockGameOver.Raise();
}

void GameManager::RestartGame() {
    SetScore(0);
    Step = 0;
    CurrentState = Block::BlockState::Idle;
    IsGameOver = false;
    // Must come before InitializeGameManager, which appends three pieces to whatever the list
    // holds.
    ClearCurrentBlocks();
    InitializeGameManager();
    if (backgroundManager) backgroundManager->ResetBackground();
}

void GameManager::ClearCurrentBlocks() {
    for (auto* piece : mCurrentBlocks) {
        piece->gameObject()->SetActive(false);
        Engine::Destroy(piece->gameObject());
    }
    // The pointers are dropped together with their objects, so later loops over the tray do not
    // reach destroyed pieces.
    mCurrentBlocks.clear();
}

void GameManager::UpdateScoreUI() {
    // The label is optional; the score counts without it.
    if (scoreText) SetLabelText(scoreText, std::to_string(score));
}

}  // namespace Corvane
