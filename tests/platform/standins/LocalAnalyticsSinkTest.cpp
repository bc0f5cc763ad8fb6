/*
 * Runs a local analytics sink in a scratch folder and checks what it leaves on disk, from its
 * readiness answer to a complete start-up. Output is gated twice: the sink writes nothing until
 * its collection switch is on, and a click sent through the static facade is dropped until the
 * readiness check has finished. What is written is read back one line at a time as JSON and
 * compared in dumped form, so parameter order and number types count as well as values.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/standins/LocalAnalyticsSink.h"
#include "platform/core/MainThread.h"
#include "platform/core/PreferenceStore.h"
#include "services/AnalyticController.h"
#include "services/Analytic.h"
#include "services/TimeUtils.h"
#include "support/WorldFixture.h"

using Engine::DependencyStatus;
using Engine::LocalAnalyticsSink;

namespace {

class LocalAnalyticsSinkTest : public Testing::WorldFixture {
protected:
    // A line break left unescaped inside a record would split it, and parse would then throw on
    // the first half; a missing file gives an empty vector.
    std::vector<nlohmann::json> ReadLines(const std::string& path) {
        std::vector<nlohmann::json> out;
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }
    // The starting value is one that no case expects, so a callback that never ran shows up as a
    // mismatch. The callback writes to a local by reference and therefore has to have run by the
    // time the wait returns.
    DependencyStatus RunCheck(LocalAnalyticsSink& sink) {
        DependencyStatus result = DependencyStatus::UnavailableOther;
        sink.CheckAndFixDependenciesAsync([&](DependencyStatus s) { result = s; });
        sink.WaitForReadinessCheck();
        return result;
    }
};

TEST_F(LocalAnalyticsSinkTest, ReadinessDependsOnTheSwitchAndAWritableFolder) {
    std::filesystem::create_directories(dataDir);
    // A regular file where a parent folder should be blocks the folder below it even for a user
    // with full permissions, so this case does not depend on who runs the tests.
    std::ofstream(dataDir / "a-file") << "x";
    struct Case {
        const char* name;
        std::filesystem::path folder;
        bool enabled;
        DependencyStatus expected;
    };
    const Case cases[] = {
        {"writable", dataDir / "analytics", true, DependencyStatus::Available},
        {"switched off", dataDir / "analytics", false, DependencyStatus::UnavailableDisabled},
        {"folder is a file", dataDir / "a-file" / "sub", true, DependencyStatus::UnavailablePermission},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocalAnalyticsSink sink(c.folder.string(), c.enabled);
        EXPECT_EQ(RunCheck(sink), c.expected);
    }
}

TEST_F(LocalAnalyticsSinkTest, EventsAreJsonLinesWithTypedValuesOnlyWhileCollecting) {
    LocalAnalyticsSink sink(dataDir.string(), true);
    sink.LogEvent("view", {{"type", "homepage"}});
    EXPECT_FALSE(std::filesystem::exists(sink.FilePath())) << "nothing before collection is switched on";

    sink.SetAnalyticsCollectionEnabled(true);
    sink.LogEvent("click", {{"page", "main"}, {"count", 3}, {"xtime", int64_t{1'700'000'000'123}}});
    sink.LogEvent("view", {{"text \"quoted\"\n", "line\nbreak"}});
    auto lines = ReadLines(sink.FilePath());
    ASSERT_EQ(lines.size(), 2u);
    // The pairs sit in an array, which keeps the order of the call; a JSON object here would sort
    // its keys and put count before page.
    EXPECT_EQ(lines[0].dump(), R"({"event":"click","params":[["page","main"],["count",3],["xtime",1700000000123]]})");
    EXPECT_TRUE(lines[0]["params"][1][1].is_number_integer());
    EXPECT_TRUE(lines[0]["params"][0][1].is_string());
    EXPECT_EQ(lines[1]["params"][0][1], "line\nbreak");
}

TEST_F(LocalAnalyticsSinkTest, LinksInTheFolderAreNotFollowed) {
    // A link at the log's or the probe's name, to a file or to nowhere: the target outside the
    // folder keeps its bytes, nothing is created there, and the game is told analytics are off.
    namespace fs = std::filesystem;
    fs::create_directories(dataDir);
    fs::path outside = dataDir.parent_path() / (dataDir.filename().string() + "-outside");
    for (const char* name : {"analytics.jsonl", ".analytics-probe"}) {
        for (bool dangling : {false, true}) {
            SCOPED_TRACE(std::string(name) + (dangling ? ", dangling" : ", to a file"));
            fs::remove(outside);
            // Removing a link deletes the link itself and leaves its target alone, and
            // create_symlink throws if the name is still taken from the round before.
            fs::remove(dataDir / name);
            if (!dangling) std::ofstream(outside) << "precious";
            fs::create_symlink(outside, dataDir / name);
            LocalAnalyticsSink sink(dataDir.string(), true);
            Engine::Log::Capture log;
            if (std::string(name) == ".analytics-probe") {
                EXPECT_EQ(RunCheck(sink), DependencyStatus::UnavailablePermission);
            } else {
                sink.SetAnalyticsCollectionEnabled(true);
                sink.LogEvent("click", {{"page", "main"}});
                sink.LogEvent("click", {{"page", "main"}});
                // Two refused writes give one error, so a blocked log does not repeat itself for
                // each event.
                EXPECT_EQ(log.Errors().size(), 1u);
            }
            EXPECT_EQ(fs::exists(outside), !dangling);
            if (!dangling) {
                std::ifstream in(outside);
                std::string text((std::istreambuf_iterator<char>(in)), {});
                EXPECT_EQ(text, "precious");
            }
        }
    }
    fs::remove(outside);
}

TEST_F(LocalAnalyticsSinkTest, StartUpWritesTheHomePageViewAsTheFirstLine) {
    Corvane::TimeUtils::fakeNowMilliseconds = 1'700'000'000'500;
    Engine::PreferenceStore::SetInt("maxScore", 900);
    auto* sink = Engine::AnalyticsSdk::Install<LocalAnalyticsSink>(dataDir.string(), true);
    Engine::GameObject::Create("Analytics")->AddComponent<Corvane::AnalyticController>();
    Corvane::Analytic::ClickButton("main", "classic.new");  // before readiness: dropped
    // The controller gets a step to start the check, the wait lets it end, and the second step
    // comes before its answer is expected in analyticsEnabled.
    Step();
    sink->WaitForReadinessCheck();
    Step();
    ASSERT_TRUE(Corvane::Analytic::analyticsEnabled);
    Corvane::Analytic::ClickButton("main", "classic.new");
    auto lines = ReadLines(sink->FilePath());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].dump(),
              R"({"event":"view","params":[["type","homepage"],["best_score",900],["unlock",0],["xtime",1700000000500]]})");
    EXPECT_EQ(lines[1]["params"][2][1], "classic.new");
}

}  // namespace
