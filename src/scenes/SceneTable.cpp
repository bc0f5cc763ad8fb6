/*
 * Ties each scene's name, loader id, builder and built-in player together in one row, and finds a
 * row by its name. The compile-time checks pin the three rows whose places other code counts on,
 * so moving one of them stops the build.
 */
#include "scenes/SceneTable.h"

#include <string_view>

#include "block/BlockAutoPlayer.h"
#include "classic/ClassicAutoPlayer.h"
#include "platform/core/AutoPlayer.h"
#include "scenes/SceneBuilders.h"
#include "services/Analytic.h"
#include "shell/MenuAutoPlayer.h"
#include "timerush/TimeRushAutoPlayer.h"

namespace Corvane {

namespace {
// Gives each player type a plain function without arguments, whose address fits
// SceneRow::addPlayer.
template <class Player>
void Add() {
    Engine::AutoPlayer::AddPlayer<Player>();
}
}  // namespace

// The extern declaration in the header gives this constexpr array external linkage; without it
// other files could not link to it. A new row means raising the 7 in both places.
constexpr std::array<SceneRow, 7> kSceneTable{{
    {"MainMenuScene", Loader::Scene::MainMenuScene, BuildMainMenuScene, Add<MenuAutoPlayer>},
    {"GlimmerGameScene", Loader::Scene::GlimmerGameScene, BuildGlimmerGameScene, Add<ClassicAutoPlayer>},
    {"TimeRushGameScene", Loader::Scene::TimeRushGameScene, BuildTimeRushGameScene, Add<TimeRushAutoPlayer>},
    {"LoadingScene", Loader::Scene::LoadingScene, BuildLoadingScene, nullptr},
    {"BlockPuzzleScene", Loader::Scene::BlockPuzzleScene, BuildBlockPuzzleScene, Add<BlockAutoPlayer>},
    {"AdsPreviewScene", Loader::Scene::AdsPreviewScene, BuildAdsPreviewScene, nullptr},  // developer-only
    {"DailyGameScene", Loader::Scene::DailyGameScene, BuildDailyGameScene, Add<ClassicAutoPlayer>},
}};
// The application starts in the first scene; the analytics pages count on the game scenes' places.
static_assert(kSceneTable[0].id == Loader::Scene::MainMenuScene);
static_assert(kSceneTable[Analytic::kGlimmerGameSceneIndex].id == Loader::Scene::GlimmerGameScene);
static_assert(kSceneTable[Analytic::kTimeRushGameSceneIndex].id == Loader::Scene::TimeRushGameScene);

// Compares the text, not the pointers, so `name` may come from anywhere but must not be null.
const SceneRow* FindScene(const char* name) {
    for (const SceneRow& row : kSceneTable)
        if (std::string_view(row.name) == name) return &row;
    return nullptr;
}

}  // namespace Corvane
