/*
 * Builds named events with typed parameters and hands them to the analytics SDK. The view and
 * click helpers all end in LogEvent, which checks the shared analyticsEnabled flag and adds the
 * time stamp. The flag starts false and is raised by InitializeAnalytics, so events reported
 * before that call are lost.
 */
#include "services/Analytic.h"

#include "platform/core/Log.h"
#include "platform/core/PreferenceStore.h"
#include "platform/core/ResetRegistry.h"
#include "platform/core/World.h"
#include "services/TimeUtils.h"

namespace Corvane {

namespace {
// The constant exists for its initialiser, which registers the reset during static initialisation;
// nothing reads the value.
[[maybe_unused]] const bool kAnalyticResetRegistered = Engine::ResetRegistry::Add("Analytic", [] { Analytic::ResetForTests(); });
}  // namespace

using Engine::AnalyticsSdk;

bool Analytic::analyticsEnabled = false;

void Analytic::LogEvent(const std::string& eventName, const std::vector<Parameter>& parameters) {
    if (!analyticsEnabled) return;
    // The caller's list is const, so the time stamp goes onto a copy and ends up as the last
    // parameter.
    std::vector<Parameter> sent = parameters;
    sent.emplace_back("xtime", TimeUtils::currentMillionSecond());
    AnalyticsSdk::Current().LogEvent(eventName, sent);
}

void Analytic::ViewHomepage() {
    // LogEvent would drop the event anyway; returning here also spares the two preference reads.
    if (!analyticsEnabled) return;
    int bestScore = Engine::PreferenceStore::GetInt("maxScore", 0);
    // Only a stored 1 counts as unlocked: a missing key or a stored 2 is reported as 0.
    int unlock = Engine::PreferenceStore::GetInt("is_timerush_unlock", 0) == 1 ? 1 : 0;
    LogEvent("view", {{"type", "homepage"}, {"best_score", bestScore}, {"unlock", unlock}});
}

void Analytic::LogGameOver(const std::string& page, int level, int score, int bestScore) {
    LogEvent("view", {{"page", page},
                      {"best_score", bestScore},
                      {AnalyticsSdk::ParameterLevel, level},
                      {AnalyticsSdk::ParameterScore, score}});
}

void Analytic::View(const std::string& position) { LogEvent("view", {{"position", position}}); }

void Analytic::ViewUnlockPop() { View("unlockpopup"); }

void Analytic::ClickButton(const std::string& page, const std::string& position) { Click(page, "button", position); }

void Analytic::Click(const std::string& page, const std::string& type, const std::string& position) {
    LogEvent("click", {{"page", page}, {"type", type}, {"position", position}});
}

void Analytic::ClickTimeRushButton(bool isLocked) {
    ClickButton("main", isLocked ? "timerush.lock" : "timerush.unlock");
}

void Analytic::ClickProps(const std::string& props, int count) {
    std::string page = GetPagename(Engine::World::Instance().GetActiveScene().buildIndex);
    LogEvent("click", {{"type", "props"}, {"page", page}, {"props", props}, {"count", count}});
}

std::string Analytic::GetPagename(int index) {
    switch (index) {
        case kGlimmerGameSceneIndex: return "classic";
        case kTimeRushGameSceneIndex: return "timerush";
        default: return "empty";
    }
}

void Analytic::InitializeAnalytics() {
    Engine::Log::Info("Analytic: analytics ready, collection on");
    AnalyticsSdk::Current().SetAnalyticsCollectionEnabled(true);
    // The flag must be set before ViewHomepage, or the first homepage view would be dropped.
    analyticsEnabled = true;
    ViewHomepage();
}

}  // namespace Corvane
