#pragma once

namespace Corvane {

// One builder per scene: creates its objects, adds components, wires references, sets tuning.
void BuildLoadingScene();
void BuildMainMenuScene();
void BuildGlimmerGameScene();
// The classic game on the day's boards, one scored attempt a day.
void BuildDailyGameScene();
void BuildTimeRushGameScene();
void BuildBlockPuzzleScene();
// Developer-only: tries out the sample ads.
void BuildAdsPreviewScene();

}  // namespace Corvane
