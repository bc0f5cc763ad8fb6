#pragma once
#include <string>
#include <vector>

#include "platform/standins/AnalyticsSdk.h"

namespace Corvane {

// The game's single door to the analytics SDK: "view" and "click" events, each stamped with
// "xtime" (Unix milliseconds). Until the SDK is ready every report is dropped; there is no queue.
class Analytic {
public:
    using Parameter = Engine::AnalyticsParameter;

    static bool analyticsEnabled;

    static void LogEvent(const std::string& eventName, const std::vector<Parameter>& parameters);

    static void ViewHomepage();
    // `page` already carries ".best" when the game ended with a new best score.
    static void LogGameOver(const std::string& page, int level, int score, int bestScore);
    static void View(const std::string& position);
    static void ViewUnlockPop();
    static void ClickButton(const std::string& page, const std::string& position);
    static void Click(const std::string& page, const std::string& type, const std::string& position);
    static void ClickTimeRushButton(bool isLocked);
    // `count` is the stock before the press; the page comes from the active scene.
    static void ClickProps(const std::string& props, int count);

    // Page name of a scene's build index: "classic", "timerush" or "empty".
    static std::string GetPagename(int index);
    // The build indexes the page names stand for (the scene table keeps its rows there).
    static constexpr int kGlimmerGameSceneIndex = 1;
    static constexpr int kTimeRushGameSceneIndex = 2;
    static void InitializeAnalytics();

    static void ResetForTests() { analyticsEnabled = false; }
};

}  // namespace Corvane
