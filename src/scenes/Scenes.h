#pragma once
#include <string>

namespace Corvane {

// Build indexes of the scene list. The main menu comes first: the application starts there.
namespace SceneIndex {
constexpr int MainMenuScene = 0;
constexpr int GlimmerGameScene = 1;
constexpr int TimeRushGameScene = 2;
constexpr int LoadingScene = 3;
constexpr int BlockPuzzleScene = 4;
constexpr int AdsPreviewScene = 5;  // developer-only
}  // namespace SceneIndex

// Registers every scene of the game with its builder.
void RegisterAllScenes();

}  // namespace Corvane
