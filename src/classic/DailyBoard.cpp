/*
 * Keeps the day's one scored attempt and its streak in the preference store, keyed by day number.
 * Begin opens the attempt, Finish closes it, and AttemptRunning derives the state in between from
 * the stored days. DailyAttempt ties this to a scene: it stores the first game over, then
 * sandboxes the store so that practice leaves no trace.
 */
#include "classic/DailyBoard.h"

#include <chrono>
#include <cstdio>

#include "classic/GlimmerRepository.h"
#include "gem/BaseGameManager.h"
#include "platform/core/PreferenceStore.h"
#include "platform/core/ResetRegistry.h"

namespace Corvane {

namespace {
using Engine::PreferenceStore;
namespace chrono = std::chrono;

std::optional<int> g_today;
const bool kDailyBoardResetRegistered = Engine::ResetRegistry::Add("DailyBoard", [] { g_today.reset(); });
}  // namespace

int DailyBoard::Today() {
    if (g_today) return *g_today;
    auto days = chrono::floor<chrono::days>(chrono::system_clock::now());
    return static_cast<int>(days.time_since_epoch().count());
}

void DailyBoard::SetToday(std::optional<int> day) { g_today = day; }

// The length and dash checks fix the layout. The trailing %c must stay unmatched: "2026-12-2x"
// converts four items instead of three and is refused.
std::optional<int> DailyBoard::ParseDate(const std::string& text) {
    int y = 0;
    unsigned m = 0, d = 0;
    char tail = 0;
    if (text.size() != 10 || text[4] != '-' || text[7] != '-' ||
        std::sscanf(text.c_str(), "%4d-%2u-%2u%c", &y, &m, &d, &tail) != 3 || y < 1970)
        return std::nullopt;
    chrono::year_month_day date{chrono::year{y}, chrono::month{m}, chrono::day{d}};
    if (!date.ok()) return std::nullopt;  // 2026-02-30
    return static_cast<int>(chrono::sys_days{date}.time_since_epoch().count());
}

// Inverse of ParseDate: day 0 gives "1970-01-01" and day 31 gives "1970-02-01".
std::string DailyBoard::DateText(int day) {
    chrono::year_month_day date{chrono::sys_days{chrono::days{day}}};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()));
    return text;
}

bool DailyBoard::Begin() {
    const int today = Today();
    if (PreferenceStore::GetInt(KEY_DAY, -1) == today) return AttemptRunning();
    // Read before KEY_DAY is overwritten below. With a stored day of 100 and a streak of 4, day
    // 101 makes the streak 5, while day 103 restarts it at 1.
    const bool yesterday = PreferenceStore::GetInt(KEY_DAY, -1) == today - 1;
    PreferenceStore::SetInt(KEY_STREAK, yesterday ? PreferenceStore::GetInt(KEY_STREAK, 0) + 1 : 1);
    PreferenceStore::SetInt(KEY_DAY, today);
    GlimmerRepository::Daily().Reset();  // saves
    return true;
}

bool DailyBoard::AttemptRunning() {
    return PreferenceStore::GetInt(KEY_DAY, -1) == Today() && !FinishedToday();
}

// Does nothing once the day is marked finished, so a later score cannot replace the first.
void DailyBoard::Finish(int score) {
    if (!AttemptRunning()) return;
    PreferenceStore::SetInt(KEY_FINISHED, Today());
    PreferenceStore::SetInt(KEY_SCORE, score);
    PreferenceStore::SaveInBackground();
}

bool DailyBoard::FinishedToday() { return PreferenceStore::GetInt(KEY_FINISHED, -1) == Today(); }

int DailyBoard::LastScore() { return PreferenceStore::GetInt(KEY_SCORE, 0); }

int DailyBoard::Streak() {
    const int last = PreferenceStore::GetInt(KEY_DAY, -1);
    // A last day of 100 still counts on day 101, because that day's board may yet be played; on
    // day 102 the result is 0. The stored value itself stays until Begin rewrites it.
    return last >= Today() - 1 ? PreferenceStore::GetInt(KEY_STREAK, 0) : 0;
}

void DailyAttempt::Awake() {
    if (!scored && !watching) PreferenceStore::BeginSandbox();  // practice
    gameOverSub_ = BaseGameManager::OnGameOver.Subscribe([this](const BaseGameManager::OnGameOverEventArgs& e) {
        if (!scored) return;
        // The scored game is over: it is stored before whatever is played next is sandboxed.
        DailyBoard::Finish(e.score);
        PreferenceStore::WaitForSaves();
        // Later game overs in this scene now return at the check above, so the sandbox is not
        // begun a second time.
        scored = false;
        PreferenceStore::BeginSandbox();
    });
}

void DailyAttempt::OnDestroy() {
    gameOverSub_.Reset();
    if (!watching) PreferenceStore::EndSandbox();
}

void DailyAttempt::WriteState(nlohmann::json& root) const {
    root["daily"] = {{"date", DailyBoard::DateText(DailyBoard::Today())},
                     {"scored", scored},
                     {"finishedToday", DailyBoard::FinishedToday()},
                     {"lastScore", DailyBoard::LastScore()},
                     {"bestScore", GlimmerRepository::Daily().GetBestScore()},
                     {"streak", DailyBoard::Streak()}};
}

}  // namespace Corvane
