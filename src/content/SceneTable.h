#pragma once
// The game's scenes in one table: each scene's name and build index.
#include <array>
#include <cstddef>

namespace Corvane {

// A scene; its value is its build index. The main menu comes first: the application starts there.
enum class SceneId : int {
    MainMenuScene = 0,
    GlimmerGameScene = 1,
    TimeRushGameScene = 2,
    LoadingScene = 3,
    BlockPuzzleScene = 4,
    AdsPreviewScene = 5,  // developer-only
    DailyGameScene = 6,
};

struct SceneEntry {
    SceneId id;
    const char* name;
};

inline constexpr std::array<SceneEntry, 7> kSceneTable{{
    {SceneId::MainMenuScene, "MainMenuScene"},
    {SceneId::GlimmerGameScene, "GlimmerGameScene"},
    {SceneId::TimeRushGameScene, "TimeRushGameScene"},
    {SceneId::LoadingScene, "LoadingScene"},
    {SceneId::BlockPuzzleScene, "BlockPuzzleScene"},
    {SceneId::AdsPreviewScene, "AdsPreviewScene"},
    {SceneId::DailyGameScene, "DailyGameScene"},
}};

constexpr int BuildIndex(SceneId id) { return static_cast<int>(id); }
constexpr const char* SceneName(SceneId id) { return kSceneTable[static_cast<std::size_t>(id)].name; }

}  // namespace Corvane
