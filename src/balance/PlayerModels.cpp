#include "balance/PlayerModels.h"

#include <algorithm>

namespace Corvane {

namespace {

int g_playouts = 4;

int Pick(int count, PlayerModel::Rng& rng) {
    return static_cast<int>(rng() % static_cast<uint64_t>(count));
}

// The classic points of a group, as the game pays them.
int GroupPoints(int n) { return n * n * 5; }

// A time-rush tap: a group's first cell or a prop gem.
struct RushOption {
    int cell;
    int cleared;  // gems the tap takes off the board
    PlanBoard::Prop prop;
};

void RushOptions(const PlanBoard& board, std::vector<RushOption>& out) {
    out.clear();
    std::vector<PlanBoard::Group> groups;
    board.Groups(groups);
    for (auto& g : groups) out.push_back({g.cell, g.size, PlanBoard::Prop::None});
    std::vector<int> area;
    for (int c = 0; c < board.width * board.height; ++c) {
        const uint8_t kind = board.cells[static_cast<size_t>(c)];
        if (!board.IsProp(kind) || board.prop[kind] == PlanBoard::Prop::Other) continue;
        board.PropArea(c, area);
        out.push_back({c, std::max(1, static_cast<int>(area.size())), board.prop[kind]});
    }
}

// The board after a time-rush tap, settled.
PlanBoard AfterRushTap(const PlanBoard& board, const RushOption& o) {
    PlanBoard next = board;
    if (o.prop == PlanBoard::Prop::None) {
        next.PopGroup(o.cell);
    } else {
        std::vector<int> area;
        next.PropArea(o.cell, area);
        if (area.empty()) area.push_back(o.cell);
        next.Clear(area);
    }
    next.SettleMiddle();
    return next;
}

// Picks uniformly among the best-valued entries.
template <class Value>
int BestOf(int count, PlayerModel::Rng& rng, Value value) {
    int best = -1, ties = 0;
    double bestValue = 0;
    for (int i = 0; i < count; ++i) {
        const double v = value(i);
        if (best < 0 || v > bestValue) {
            best = i;
            bestValue = v;
            ties = 1;
        } else if (v == bestValue && Pick(++ties, rng) == 0) {
            best = i;
        }
    }
    return best;
}

// Pops a uniformly chosen group.
class RandomGroupPlayer : public PlayerModel {
public:
    std::string Name() const override { return "random"; }
    int ChooseClassic(const PlanBoard& board, Rng& rng) override {
        board.Groups(groups_);
        return groups_.empty() ? -1 : groups_[static_cast<size_t>(Pick(static_cast<int>(groups_.size()), rng))].cell;
    }
    int ChooseRush(const PlanBoard& board, Rng& rng) override {
        RushOptions(board, options_);
        return options_.empty() ? -1 : options_[static_cast<size_t>(Pick(static_cast<int>(options_.size()), rng))].cell;
    }

private:
    std::vector<PlanBoard::Group> groups_;
    std::vector<RushOption> options_;
};

// Pops the largest group (a prop gem counts as the gems it clears); ties drawn at random.
class LargestGroupPlayer : public PlayerModel {
public:
    std::string Name() const override { return "largest"; }
    int ChooseClassic(const PlanBoard& board, Rng& rng) override {
        board.Groups(groups_);
        const int i = BestOf(static_cast<int>(groups_.size()), rng, [&](int k) { return groups_[static_cast<size_t>(k)].size; });
        return i < 0 ? -1 : groups_[static_cast<size_t>(i)].cell;
    }
    int ChooseRush(const PlanBoard& board, Rng& rng) override {
        RushOptions(board, options_);
        const int i = BestOf(static_cast<int>(options_.size()), rng, [&](int k) { return options_[static_cast<size_t>(k)].cleared; });
        return i < 0 ? -1 : options_[static_cast<size_t>(i)].cell;
    }

private:
    std::vector<PlanBoard::Group> groups_;
    std::vector<RushOption> options_;
};

// Classic: tries every group, each followed by playouts to the end of the stage (which never pop
// the board's most common colour while another group is left, so that colour grows into one big
// group), and keeps the best whole line found, so a later move never undoes an earlier plan.
// Time rush: one tap ahead, judging the board it leaves by the height of its columns and the
// groups it keeps for the next taps (the points of the tap itself count for nothing: a tap that
// keeps pairs for later outlasts one that takes the most now).
class LookAheadPlayer : public PlayerModel {
public:
    std::string Name() const override { return "lookahead"; }
    void Reset() override { plan_.clear(); }

    int ChooseClassic(const PlanBoard& board, Rng& rng) override {
        if (!plan_.empty() && board.cells != expected_.cells) plan_.clear();
        board.Groups(groups_);
        if (groups_.empty()) return -1;
        std::vector<int> best = plan_;
        int bestPoints = plan_.empty() ? -1 : planPoints_;
        std::vector<int> line;
        for (const auto& g : groups_) {
            PlanBoard after = board;
            const int points = GroupPoints(after.PopGroup(g.cell));
            after.SettleClassic();
            for (int p = 0; p < g_playouts; ++p) {
                line.assign(1, g.cell);
                const int total = points + Playout(after, rng, line);
                if (total > bestPoints) {
                    bestPoints = total;
                    best = line;
                }
            }
        }
        const int move = best.front();
        expected_ = board;
        planPoints_ = bestPoints - GroupPoints(expected_.PopGroup(move));
        expected_.SettleClassic();
        plan_.assign(best.begin() + 1, best.end());
        return move;
    }

    int ChooseRush(const PlanBoard& board, Rng& rng) override {
        RushOptions(board, options_);
        const double now = Shape(board);
        const int i = BestOf(static_cast<int>(options_.size()), rng, [&](int k) {
            const RushOption& o = options_[static_cast<size_t>(k)];
            if (o.prop == PlanBoard::Prop::Frozen) return now + 60.0;   // five seconds without growth
            if (o.prop == PlanBoard::Prop::Exchange) return now + 4.0;  // sorts a window into groups
            return Shape(AfterRushTap(board, o));
        });
        return i < 0 ? -1 : options_[static_cast<size_t>(i)].cell;
    }

private:
    // Points of a playout from `board` to the end of the stage, bonus included; appends its taps.
    int Playout(PlanBoard board, Rng& rng, std::vector<int>& line) {
        std::array<int, 64> count{};
        for (int c = 0; c < board.width * board.height; ++c) ++count[board.cells[static_cast<size_t>(c)]];
        count[PlanBoard::kEmpty] = 0;
        const auto tabu = static_cast<uint8_t>(std::max_element(count.begin(), count.end()) - count.begin());
        int points = 0;
        for (;;) {
            board.Groups(playoutGroups_);
            if (playoutGroups_.empty()) return points + 5 * board.GemCount();
            free_.clear();
            for (const auto& g : playoutGroups_)
                if (g.kind != tabu) free_.push_back(g.cell);
            int cell;
            if (free_.empty())
                cell = playoutGroups_[static_cast<size_t>(Pick(static_cast<int>(playoutGroups_.size()), rng))].cell;
            else
                cell = free_[static_cast<size_t>(Pick(static_cast<int>(free_.size()), rng))];
            points += GroupPoints(board.PopGroup(cell));
            board.SettleClassic();
            line.push_back(cell);
        }
    }

    // How good a time-rush board is to play on: low columns, and groups left to pop.
    double Shape(const PlanBoard& board) const {
        double value = 0;
        for (int x = 0; x < board.width; ++x) {
            int h = 0;
            while (h < board.height && board.At(x, h) != PlanBoard::kEmpty) ++h;
            value -= 0.2 * h * h;
            if (h >= board.height - 1) value -= 40;  // the next push loses its top gem
        }
        board.Groups(shapeGroups_);
        for (const auto& g : shapeGroups_) value += std::min<int>(g.size, 6);
        return value;
    }

    std::vector<PlanBoard::Group> groups_, playoutGroups_;
    mutable std::vector<PlanBoard::Group> shapeGroups_;
    std::vector<int> free_;
    std::vector<RushOption> options_;
    std::vector<int> plan_;
    int planPoints_ = 0;
    PlanBoard expected_;
};

}  // namespace

std::unique_ptr<PlayerModel> MakePlayerModel(const std::string& name) {
    if (name == "random") return std::make_unique<RandomGroupPlayer>();
    if (name == "largest") return std::make_unique<LargestGroupPlayer>();
    if (name == "lookahead") return std::make_unique<LookAheadPlayer>();
    return nullptr;
}

const std::vector<std::string>& PlayerModelNames() {
    static const std::vector<std::string> names{"random", "largest", "lookahead"};
    return names;
}

void SetLookAheadPlayouts(int playouts) { g_playouts = std::max(1, playouts); }

}  // namespace Corvane
