#include "scenes/ClassicSceneParts.h"

#include "board/BaseLevelGrid.h"
#include "board/GemSO.h"
#include "classic/AIEventManager.h"
#include "classic/GlimmerActionAI.h"
#include "classic/GlimmerManager.h"
#include "classic/GlimmerRepository.h"
#include "classic/PraiseSpawnerManager.h"
#include "content/SoundKit.h"
#include "platform/Audio.h"
#include "platform/Camera.h"
#include "platform/Random.h"
#include "platform/Screen.h"
#include "platform/SpriteRenderer.h"
#include "platform/Time.h"
#include "shell/PauseDialogUI.h"

namespace Corvane {

void FloatUpAndFade::Start() { start_ = transform().position(); }

void FloatUpAndFade::Update() {
    age_ += Engine::Time::deltaTime;
    float t = Engine::Clamp01(age_ / lifetime);
    float eased = 1 - (1 - t) * (1 - t);
    transform().SetPosition(start_ + Engine::Vector3(0, rise * eased, 0));
    if (label) label->color.a = t < 0.6f ? 1.f : 1.f - (t - 0.6f) / 0.4f;
}

namespace {
void Play(const char* name, float pitch = 1, float volume = 1) {
    Engine::Audio::PlayOneShot(SoundKit::Get(name), volume, pitch);
}
}  // namespace

void ClassicSounds::OnEnable() {
    subs_.push_back(BaseLevelGrid::OnAnyGemDestory.Subscribe([] { Play("pop", Engine::Random::Range(0.92f, 1.12f), 0.8f); }));
    subs_.push_back(BaseLevelGrid::OnGemBulkDestory.Subscribe([](int count) {
        if (count > 0) Play("bulk_pop");
    }));
    subs_.push_back(GlimmerManager::OnMissionComplete.Subscribe([] { Play("stage_clear"); }));
    subs_.push_back(PraiseSpawnerManager::OnPriase.Subscribe([](const PriaseSO* tier) {
        if (tier) Engine::Audio::PlayOneShot(SoundKit::Get(tier->soundSO), 1, tier->soundPitch);
    }));
    subs_.push_back(GameOverUI::OnScoreBeep.Subscribe([] { Play("score_beep", 1, 0.6f); }));
    subs_.push_back(GameOverUI::OnGameOverNotify.Subscribe([](bool best) { Play(best ? "level_up" : "game_over"); }));
    subs_.push_back(AIEventManager::OnLevelUp.Subscribe([](const auto&) { Play("level_up"); }));
    subs_.push_back(AIEventManager::OnUIAction.Subscribe([] { Play("ui_click"); }));
    subs_.push_back(GlimmerActionAI::OnTapRefused.Subscribe([] { Play("refuse", 1, 0.45f); }));
    subs_.push_back(PauseDialogUI::OnShowRefused.Subscribe([] { Play("refuse", 1, 0.45f); }));
}

void ClassicSounds::OnDisable() { subs_.clear(); }

void GlimmerStateDump::WriteState(nlohmann::json& root) const {
    nlohmann::json classic;
    classic["level"] = manager ? manager->GetLevel() : 0;
    classic["score"] = manager ? manager->GetScore() : 0;
    classic["targetScore"] = manager ? manager->GetTargetScore() : 0;
    classic["bestScore"] = GlimmerRepository::Instance().GetBestScore();
    classic["state"] = actionAI ? GlimmerActionAI::StateName(actionAI->state) : "Busy";
    nlohmann::json board;
    GlimmerLevelGrid* grid = actionAI ? actionAI->GetGlimmerLevelGrid() : nullptr;
    if (grid && grid->grid) {
        const int width = grid->GetGridWidth(), height = grid->GetGridHeight();
        board["width"] = width;
        board["height"] = height;
        nlohmann::json cells = nlohmann::json::array();
        for (int y = 0; y < height; ++y) {
            nlohmann::json row = nlohmann::json::array();
            for (int x = 0; x < width; ++x) {
                const GemSO* kind = grid->GetGemSO(x, y);
                row.push_back(kind ? nlohmann::json(kind->name) : nlohmann::json(nullptr));
            }
            cells.push_back(row);
        }
        board["cells"] = cells;
        if (auto* camera = Engine::Camera::main()) {
            Engine::Vector3 origin = camera->WorldToScreenPoint(grid->grid->GetWorldPosition(0, 0));
            Engine::Vector3 next = camera->WorldToScreenPoint(grid->grid->GetWorldPosition(1, 0));
            board["originScreen"] = {origin.x, static_cast<float>(Engine::Screen::height) - origin.y};
            board["cellScreen"] = next.x - origin.x;
        }
    }
    classic["board"] = board;
    root["classic"] = classic;
}

}  // namespace Corvane
