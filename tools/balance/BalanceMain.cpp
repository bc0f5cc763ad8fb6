// glimmer_balance: the built-in player models play many seeds through the classic stages and the
// time-rush stages, one game per worker process at a time on every core, and the tables and the
// curves come out. scripts/balance builds and runs it.
#include <CLI/CLI.hpp>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <thread>

#include "balance/BalanceReport.h"
#include "balance/ClassicRules.h"
#include "balance/PlayerModels.h"
#include "balance/TimeRushRun.h"
#include "content/AssetDatabase.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace {

namespace fs = std::filesystem;
using namespace Corvane;

// Turns the command line into a list of games, spreads them over forked processes and gathers the
// results into tables, curves and an optional dump. main builds and sorts the list, and from then
// on a game is known by its index there. RunJobs hands the indices out through a pipe, PlayJob
// plays them, and Serialize and Parse carry the results back through text files. main then uses
// the index to find the mode and model again and groups the games for the summaries. When a replay
// script is asked for, Replay plays a single game in the main process instead.
struct Options {
    int seeds = 100;
    uint64_t firstSeed = 1;
    // Zero or less means one worker per hardware thread.
    int jobs = 0;
    std::string mode = "both";
    // The order matters: a model's index here goes into Job::model and from there into ModelRng,
    // so reordering the list gives a model other random numbers for the same seed.
    std::vector<std::string> models = PlayerModelNames();
    int stages = 30;
    int playouts = 4;
    float think = 0.35f;
    float rushMinutes = 20;
    // An empty path skips the drawing.
    std::string png = "balance.png";
    std::string assets;
    bool freePlay = false;
    std::string dump;
    // One time-rush game, its taps written as an input script (the replay check).
    std::string replayScript;
};

// One game to play. `model` is an index into Options::models, not a name, so a job only makes
// sense together with the options it was built from.
struct Job {
    bool rush = false;
    size_t model = 0;
    uint64_t seed = 0;
};

// A model's own random source: the seed and the model, never the game's source.
PlayerModel::Rng ModelRng(uint64_t seed, size_t model) { return PlayerModel::Rng(seed * 1000003u + model * 7919u + 17u); }

// Writes one G line with the job number and totals, then one S line per stage. Parse reads the
// fields by position, so a change to their order or number has to be made in both.
std::string Serialize(size_t job, const GameResult& game) {
    std::ostringstream out;
    out << "G " << job << ' ' << game.stages.size() << ' ' << game.finalScore << ' ' << game.seconds << '\n';
    for (const StageResult& s : game.stages)
        out << "S " << s.stage << ' ' << s.startScore << ' ' << s.target << ' ' << s.endScore << ' ' << s.taps << ' '
            << s.seconds << ' ' << (s.won ? 1 : 0) << '\n';
    return out.str();
}

// Reads back any number of games written by Serialize. An S line belongs to the last G line before
// it, and the stage count is read only to step past it. An empty or unopened stream gives an empty
// map.
std::map<size_t, GameResult> Parse(std::istream& in) {
    std::map<size_t, GameResult> games;
    std::string tag;
    GameResult* current = nullptr;
    while (in >> tag) {
        if (tag == "G") {
            size_t job = 0, stages = 0;
            GameResult g;
            in >> job >> stages >> g.finalScore >> g.seconds;
            // The pointer stays good while more games are added, because std::map doesn't move its
            // elements on insertion.
            current = &(games[job] = g);
        } else if (tag == "S" && current) {
            StageResult s;
            int won = 0;
            in >> s.stage >> s.startScore >> s.target >> s.endScore >> s.taps >> s.seconds >> won;
            s.won = won != 0;
            current->stages.push_back(s);
        }
    }
    return games;
}

// Needs a model name that MakePlayerModel knows, since the result is dereferenced unchecked; main
// tests the names before any job exists.
GameResult PlayJob(const Options& o, const Job& job, const std::string& scratch) {
    auto model = MakePlayerModel(o.models[job.model]);
    PlayerModel::Rng rng = ModelRng(job.seed, job.model);
    if (job.rush) {
        TimeRushRunOptions run;
        run.seed = job.seed;
        run.thinkSeconds = o.think;
        run.maxSeconds = o.rushMinutes * 60;
        run.dataFolder = scratch;
        return PlayTimeRush(*model, rng, run).game;
    }
    // A worker plays many games in one process, so the shared source is reseeded for each classic
    // game. Otherwise its state would carry over from whatever this worker played before.
    Engine::Random::InitState(job.seed);
    ClassicRules rules;
    return rules.PlayGame(*model, rng, o.stages, nullptr, o.freePlay);
}

// Forks `workers` processes that take jobs from a shared pipe until it runs dry; each writes its
// games to a file of its own. Returns the games by job number.
std::map<size_t, GameResult> RunJobs(const Options& o, const std::vector<Job>& jobs, int workers, const fs::path& scratch) {
    // `queue` carries job indices from parent to workers; `progress` carries one byte back per
    // game taken.
    int queue[2], progress[2];
    if (pipe(queue) != 0 || pipe(progress) != 0) throw std::runtime_error("pipe failed");
    for (uint32_t i = 0; i < jobs.size(); ++i)
        if (write(queue[1], &i, sizeof i) != sizeof i) throw std::runtime_error("job queue full");
    // Closed before the fork so that no child inherits a write end. Once the indices are used up,
    // read returns 0 and the workers leave their loop; an open write end would leave them waiting.
    close(queue[1]);
    std::cout.flush();
    std::vector<pid_t> children;
    for (int w = 0; w < workers; ++w) {
        const pid_t pid = fork();
        if (pid < 0) throw std::runtime_error("fork failed");
        if (pid == 0) {
            close(progress[0]);
            // Set in the child only, after the fork, so the parent's logging stays as it was.
            Engine::Log::SetQuiet(true);
            const fs::path folder = scratch / ("worker-" + std::to_string(w));
            fs::create_directories(folder);
            std::ofstream out(scratch / ("games-" + std::to_string(w) + ".txt"));
            uint32_t i = 0;
            int code = 0;
            // Each index is read by one worker alone, so a fast worker simply takes more games and
            // no game is played twice.
            while (read(queue[0], &i, sizeof i) == sizeof i) {
                try {
                    out << Serialize(i, PlayJob(o, jobs[i], folder.string())) << std::flush;
                } catch (const std::exception& e) {
                    std::cerr << "game " << i << " failed: " << e.what() << '\n';
                    // A failed game doesn't stop the worker: it goes on with the next index and
                    // reports the failure through its exit code.
                    code = 1;
                }
                const char done = '.';
                if (write(progress[1], &done, 1) != 1) code = 1;
            }
            // _exit runs no destructors, so the file is closed by hand. Leaving this way also
            // keeps the child from returning into main, where it would go on as a second parent
            // and remove the scratch folder.
            out.close();
            _exit(code);
        }
        children.push_back(pid);
    }
    close(queue[0]);
    // The parent must drop its own write end, or the loop below would never see the end of the
    // pipe. With it closed, read returns 0 when the last worker has gone, even one that crashed.
    close(progress[1]);
    size_t done = 0;
    char c;
    while (read(progress[0], &c, 1) == 1) {
        ++done;
        // With 25 jobs this prints at 10, 20 and 25.
        if (done % 10 == 0 || done == jobs.size()) std::cerr << "\r  " << done << " / " << jobs.size() << " games" << std::flush;
    }
    std::cerr << '\n';
    close(progress[0]);
    bool failed = false;
    for (pid_t pid : children) {
        int status = 0;
        // Every child is waited for, even after one has failed. A worker killed by a signal counts
        // as failed too.
        waitpid(pid, &status, 0);
        failed = failed || !WIFEXITED(status) || WEXITSTATUS(status) != 0;
    }
    if (failed) throw std::runtime_error("a worker failed");
    std::map<size_t, GameResult> games;
    for (int w = 0; w < workers; ++w) {
        std::ifstream in(scratch / ("games-" + std::to_string(w) + ".txt"));
        // merge keeps the entry already present when keys collide, but the workers' job numbers
        // don't overlap, so nothing is lost.
        games.merge(Parse(in));
    }
    return games;
}

// Uses index 0 and the first seed for the model's random source, the same numbers PlayJob would
// use for the first model's first game.
int Replay(const Options& o, const fs::path& scratch) {
    auto model = MakePlayerModel(o.models.front());
    PlayerModel::Rng rng = ModelRng(o.firstSeed, 0);
    std::string script = "# glimmer_balance: time rush, model " + o.models.front() + ", seed " +
                         std::to_string(o.firstSeed) + "\n";
    TimeRushRunOptions run;
    run.seed = o.firstSeed;
    run.thinkSeconds = o.think;
    run.maxSeconds = o.rushMinutes * 60;
    run.dataFolder = (scratch / "replay").string();
    // PlayTimeRush gets a pointer to the local string, which already holds the header line and is
    // saved once the game is over.
    run.script = &script;
    fs::create_directories(run.dataFolder);
    TimeRushRunResult result = PlayTimeRush(*model, rng, run);
    std::ofstream(o.replayScript) << script;
    const StageResult& last = result.game.stages.back();
    std::cout << "{\"frames\": " << result.frames << ", \"score\": " << result.game.finalScore
              << ", \"stage\": " << last.stage << ", \"stageScore\": " << last.endScore - last.startScore
              << ", \"gameOver\": " << (result.capped ? "false" : "true") << "}\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    CLI::App app{"Plays many seeds of both gem modes with the built-in player models; prints the tables, draws the curves."};
    app.add_option("--seeds", o.seeds, "Games per model and mode")->check(CLI::PositiveNumber)->capture_default_str();
    app.add_option("--first-seed", o.firstSeed, "Seed of the first game")->capture_default_str();
    app.add_option("--jobs", o.jobs, "Worker processes (default: every core)");
    app.add_option("--mode", o.mode, "Which mode")->check(CLI::IsMember({"classic", "rush", "both"}))->capture_default_str();
    app.add_option("--models", o.models, "Player models, weakest first")->delimiter(',')->capture_default_str();
    app.add_option("--stages", o.stages, "Classic stages a game may win at most")->check(CLI::PositiveNumber)->capture_default_str();
    app.add_option("--playouts", o.playouts, "The look-ahead player's playouts per candidate move")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    app.add_option("--think", o.think, "Time rush: seconds from a ready board to the tap")->capture_default_str();
    app.add_option("--rush-minutes", o.rushMinutes, "Time rush: a game stops after this many minutes")->capture_default_str();
    app.add_option("--png", o.png, "Where the curves go")->capture_default_str();
    app.add_option("--assets", o.assets, "Folder of the game's content");
    app.add_option("--dump", o.dump, "Also write every stage of every game here, one line each");
    app.add_flag("--free-play", o.freePlay,
                 "Classic games play every stage up to --stages whatever the score; prints what each stage pays");
    app.add_option("--replay-script", o.replayScript,
                   "Play one time-rush game (first model, first seed), write its taps as an input script here and "
                   "print the result as JSON");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // A request for help also arrives as a ParseError, but exits with 0; real usage errors
        // become 2.
        return app.exit(e) == 0 ? 0 : 2;
    }
    for (const std::string& m : o.models)
        if (!MakePlayerModel(m)) {
            std::cerr << "unknown player model '" << m << "'; known:";
            for (auto& n : PlayerModelNames()) std::cerr << ' ' << n;
            std::cerr << '\n';
            return 2;
        }
    if (auto error = AssetDatabase::Instance().Load(AssetDatabase::ResolveFolder(o.assets, argv[0]))) {
        std::cerr << *error << '\n';
        return 1;
    }
    // Set before RunJobs forks, so the workers inherit it along with the loaded content.
    SetLookAheadPlayouts(o.playouts);
    // The process id keeps two runs at the same time out of each other's files.
    const fs::path scratch = fs::temp_directory_path() / ("glimmer-balance-" + std::to_string(getpid()));
    fs::create_directories(scratch);
    int code = 0;
    try {
        if (!o.replayScript.empty()) {
            code = Replay(o, scratch);
        } else {
            std::vector<Job> jobs;
            for (bool rush : {false, true}) {
                if ((rush && o.mode == "classic") || (!rush && o.mode == "rush")) continue;
                for (size_t m = 0; m < o.models.size(); ++m)
                    for (int s = 0; s < o.seeds; ++s) jobs.push_back({rush, m, o.firstSeed + static_cast<uint64_t>(s)});
            }
            // The slow games first, so that no worker is left with one at the end.
            std::stable_sort(jobs.begin(), jobs.end(), [&](const Job& a, const Job& b) {
                // Rush games cost 1 whatever the model, classic look-ahead games 2, other classic
                // games 0. The indices are handed out after this sort, so `jobs` must keep its
                // order until the results are grouped.
                auto cost = [&](const Job& j) { return j.rush ? 1 : o.models[j.model] == "lookahead" ? 2 : 0; };
                return cost(a) > cost(b);
            });
            const int workers = o.jobs > 0 ? o.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
            std::cerr << "glimmer_balance: " << jobs.size() << " games on " << workers << " workers\n";
            std::map<size_t, GameResult> games = RunJobs(o, jobs, workers, scratch);
            if (!o.dump.empty()) {
                std::ofstream out(o.dump);
                out << "# mode model seed stage startScore target endScore taps seconds won\n";
                for (auto& [i, g] : games)
                    for (const StageResult& s : g.stages)
                        out << (jobs[i].rush ? "rush " : "classic ") << o.models[jobs[i].model] << ' ' << jobs[i].seed
                            << ' ' << s.stage << ' ' << s.startScore << ' ' << s.target << ' ' << s.endScore << ' '
                            << s.taps << ' ' << s.seconds << ' ' << (s.won ? 1 : 0) << '\n';
            }
            std::vector<ModelSummary> classic, rush;
            for (bool isRush : {false, true}) {
                for (size_t m = 0; m < o.models.size(); ++m) {
                    std::vector<GameResult> mine;
                    for (auto& [i, g] : games)
                        if (jobs[i].rush == isRush && jobs[i].model == m) mine.push_back(g);
                    // A mode that wasn't played leaves its summary list empty, and its table is
                    // then skipped.
                    if (mine.empty()) continue;
                    (isRush ? rush : classic).push_back(Summarize(o.models[m], mine));
                }
            }
            std::cout << "glimmer_balance: " << o.seeds << " seeds from " << o.firstSeed << ", look-ahead playouts "
                      << o.playouts << ", time-rush think time " << o.think << " s\n\n";
            if (!classic.empty()) std::cout << (o.freePlay ? PointsTable(classic) : ClassicTable(classic)) << '\n';
            if (!rush.empty()) std::cout << TimeRushTable(rush) << '\n';
            std::string error;
            if (!o.png.empty()) {
                if (DrawBalanceCurves(classic, rush, o.png, error))
                    std::cout << "curves: " << o.png << '\n';
                else {
                    std::cerr << error << '\n';
                    // The tables are already printed by now; only the exit code tells of the
                    // failed drawing.
                    code = 1;
                }
            }
        }
    } catch (const std::exception& e) {
        std::cerr << "glimmer_balance: " << e.what() << '\n';
        code = 1;
    }
    std::error_code ec;
    // The error_code form doesn't throw, so a failed cleanup leaves the exit code alone.
    fs::remove_all(scratch, ec);
    return code;
}
