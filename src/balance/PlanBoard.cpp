/*
 * Turns a live board into a compact array of kind numbers and replays the game's moves on it, so a
 * player model can try taps on copies. From takes the snapshot; Groups, IsOutOfMatch and PropArea
 * read it; PopGroup and Clear empty cells and leave holes. A Settle call must follow a removal
 * before the next move is judged, because the column passes rely on gems resting on the floor.
 * Cells are stored column by column from the bottom up, so on a board 10 high the cell (2, 3) has
 * index 23.
 */
#include "balance/PlanBoard.h"

#include <algorithm>
#include <stdexcept>

#include "board/BaseLevelGrid.h"
#include "content/GemSO.h"

namespace Corvane {

namespace {

PlanBoard::Prop PropOf(const GemSO& kind) {
    if (!kind.isProps) return PlanBoard::Prop::None;
    if (kind.name == "gem_bomb") return PlanBoard::Prop::Bomb;
    if (kind.name == "gem_frozen") return PlanBoard::Prop::Frozen;
    if (kind.name == "gem_exchange") return PlanBoard::Prop::Exchange;
    // Searching backwards from position 0 can match only at the start of the name, so this is a
    // prefix test.
    if (kind.name.rfind("gem_flash_", 0) == 0) return PlanBoard::Prop::Flash;
    return PlanBoard::Prop::Other;
}

// Returns the kind's place in the list plus one, adding a kind it has not met; number 0 is kept
// for an empty cell. The list must only grow at its end, or numbers in earlier snapshots would
// change meaning.
uint8_t Number(const GemSO* kind, std::vector<const GemSO*>& kinds) {
    auto it = std::find(kinds.begin(), kinds.end(), kind);
    if (it == kinds.end()) {
        kinds.push_back(kind);
        it = kinds.end() - 1;
    }
    const auto n = static_cast<size_t>(it - kinds.begin()) + 1;
    // The prop and flash tables have 64 entries and entry 0 stands for empty, so 63 is the highest
    // number that fits.
    if (n >= 64) throw std::length_error("more gem kinds than a plan board numbers");
    return static_cast<uint8_t>(n);
}

}  // namespace

PlanBoard PlanBoard::From(const BaseLevelGrid& board, std::vector<const GemSO*>& kinds) {
    PlanBoard plan;
    plan.width = board.gridWidth;
    plan.height = board.gridHeight;
    if (plan.width * plan.height > kMaxCells) throw std::length_error("board too large for a plan board");
    for (int x = 0; x < plan.width; ++x)
        for (int y = 0; y < plan.height; ++y) {
            const GemSO* kind = board.GetGemSO(x, y);
            plan.cells[static_cast<size_t>(plan.Index(x, y))] = kind ? Number(kind, kinds) : kEmpty;
        }
    // A flash gem's colour is the colour kind whose name it carries ("gem_flash_red": "gem_red").
    for (size_t i = 0; i < kinds.size(); ++i) {
        // Runs once the cells are numbered, when the list is complete for this board. It covers
        // the kinds from earlier snapshots too, as the tables start blank in each new plan.
        plan.prop[i + 1] = PropOf(*kinds[i]);
        if (plan.prop[i + 1] != Prop::Flash) continue;
        const std::string colour = "gem_" + kinds[i]->name.substr(10);
        // The colour may stand before or after the flash in the list. If it has not been met at
        // all, the entry stays kEmpty.
        for (size_t j = 0; j < kinds.size(); ++j)
            if (kinds[j]->name == colour) plan.flashColour[i + 1] = static_cast<uint8_t>(j + 1);
    }
    return plan;
}

// Collects the cells of one kind joined by their sides to `start`, using an explicit stack instead
// of recursion. `seen` belongs to the caller, so Groups can pass the same array to many calls and
// count no gem twice.
int PlanBoard::Flood(int start, std::array<uint8_t, kMaxCells>& seen, std::vector<int>* members) const {
    const uint8_t kind = cells[static_cast<size_t>(start)];
    int stack[kMaxCells];
    int top = 0, count = 0;
    stack[top++] = start;
    seen[static_cast<size_t>(start)] = 1;
    while (top > 0) {
        const int c = stack[--top];
        ++count;
        if (members) members->push_back(c);
        const int x = X(c), y = Y(c);
        const int next[4][2] = {{x, y + 1}, {x + 1, y}, {x, y - 1}, {x - 1, y}};
        for (auto& n : next) {
            if (n[0] < 0 || n[1] < 0 || n[0] >= width || n[1] >= height) continue;
            const int i = Index(n[0], n[1]);
            if (seen[static_cast<size_t>(i)] || cells[static_cast<size_t>(i)] != kind) continue;
            // Marked when pushed, not when popped: a cell enters the stack once at most, which
            // keeps the stack within kMaxCells.
            seen[static_cast<size_t>(i)] = 1;
            stack[top++] = i;
        }
    }
    return count;
}

void PlanBoard::Groups(std::vector<Group>& out) const {
    out.clear();
    std::array<uint8_t, kMaxCells> seen{};
    const int n = width * height;
    for (int c = 0; c < n; ++c) {
        const uint8_t kind = cells[static_cast<size_t>(c)];
        if (kind == kEmpty || seen[static_cast<size_t>(c)] || IsProp(kind)) continue;
        const int size = Flood(c, seen, nullptr);
        // The scan runs in index order, so `c` is the group's lowest index. A lone gem is marked
        // as seen but not listed.
        if (size >= 2) out.push_back({static_cast<uint8_t>(c), static_cast<uint8_t>(size), kind});
    }
}

bool PlanBoard::IsOutOfMatch() const {
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y) {
            const uint8_t kind = At(x, y);
            if (kind == kEmpty || IsProp(kind)) continue;
            // Looking right and up is enough, as a match to the left or below was already tested
            // from that neighbour.
            if ((x + 1 < width && At(x + 1, y) == kind) || (y + 1 < height && At(x, y + 1) == kind)) return false;
        }
    return true;
}

int PlanBoard::GemCount() const {
    int n = 0;
    for (int c = 0; c < width * height; ++c) n += cells[static_cast<size_t>(c)] != kEmpty;
    return n;
}

int PlanBoard::TallestColumn() const {
    int tallest = 0;
    for (int x = 0; x < width; ++x)
        for (int y = height - 1; y >= 0; --y)
            if (At(x, y) != kEmpty) {
                tallest = std::max(tallest, y + 1);
                break;
            }
    return tallest;
}

// The cell must hold a gem, because a flood from an empty cell would gather empty cells and count
// them. The size is not checked: a lone gem goes too and returns 1.
int PlanBoard::PopGroup(int cell) {
    std::array<uint8_t, kMaxCells> seen{};
    std::vector<int> members;
    members.reserve(static_cast<size_t>(width * height));
    Flood(cell, seen, &members);
    for (int c : members) cells[static_cast<size_t>(c)] = kEmpty;
    return static_cast<int>(members.size());
}

// A cell listed twice counts once, since it is already empty the second time.
int PlanBoard::Clear(const std::vector<int>& list) {
    int n = 0;
    for (int c : list)
        if (cells[static_cast<size_t>(c)] != kEmpty) {
            cells[static_cast<size_t>(c)] = kEmpty;
            ++n;
        }
    return n;
}

void PlanBoard::PropArea(int cell, std::vector<int>& out) const {
    out.clear();
    const uint8_t kind = cells[static_cast<size_t>(cell)];
    if (!IsProp(kind)) return;
    if (prop[kind] == Prop::Bomb) {
        const int x = X(cell), y = Y(cell);
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (x + dx >= 0 && y + dy >= 0 && x + dx < width && y + dy < height &&
                    At(x + dx, y + dy) != kEmpty)
                    out.push_back(Index(x + dx, y + dy));
    } else if (prop[kind] == Prop::Flash) {
        // A flash takes the other flash gems of its own kind as well. The kEmpty test keeps a
        // flash with no known colour from matching the empty cells.
        for (int c = 0; c < width * height; ++c)
            if (cells[static_cast<size_t>(c)] == kind ||
                (flashColour[kind] != kEmpty && cells[static_cast<size_t>(c)] == flashColour[kind]))
                out.push_back(c);
    }
}

bool PlanBoard::Fall() {
    bool moved = false;
    for (int x = 0; x < width; ++x) {
        // `to` is the lowest free row. With gems at rows 1 and 3, the first drops to 0 and the
        // second to 1, keeping their order.
        int to = 0;
        for (int y = 0; y < height; ++y) {
            const uint8_t kind = At(x, y);
            if (kind == kEmpty) continue;
            if (y != to) {
                cells[static_cast<size_t>(Index(x, to))] = kind;
                cells[static_cast<size_t>(Index(x, y))] = kEmpty;
                moved = true;
            }
            ++to;
        }
    }
    return moved;
}

// Stops at the first gap, so gravity must have run, and the target column must be empty because
// its upper cells are not wiped.
void PlanBoard::MoveColumn(int from, int to) {
    for (int y = 0; y < height; ++y) {
        uint8_t& source = cells[static_cast<size_t>(Index(from, y))];
        if (source == kEmpty) break;
        cells[static_cast<size_t>(Index(to, y))] = source;
        source = kEmpty;
    }
}

bool PlanBoard::Pack(int from, int to, int step) {
    // Walks the columns from `from` toward `to` (exclusive), sliding each non-empty one next to
    // the last one kept; the first kept lands on `from`.
    bool moved = false;
    // `at` never gets ahead of `x`, so the target is a column already found empty or moved away.
    // With columns 0, 2 and 4 filled and a step of 1, 2 slides to 1 and 4 to 2.
    int at = from;
    for (int x = from; x != to; x += step) {
        if (ColumnEmpty(x)) continue;
        if (x != at) {
            MoveColumn(x, at);
            moved = true;
        }
        at += step;
    }
    return moved;
}

bool PlanBoard::MergeLeft() { return Pack(0, width, 1); }

bool PlanBoard::MergeMiddle() {
    // The left half packs against its right end, the right half against its left end.
    const int half = width / 2;
    // For a width of 9, half is 4: columns 3 down to 0 pack toward 3, and columns 4 to 8 toward 4.
    // Both calls stand on their own lines so that the right half packs even when the left has
    // moved.
    const bool left = Pack(half - 1, -1, -1);
    const bool right = Pack(half, width, 1);
    return left || right;
}

bool PlanBoard::SettleClassic(bool* fell, bool* merged) {
    // Gravity goes first because ColumnEmpty looks at the bottom cell alone; a floating gem would
    // make its column seem empty.
    const bool f = Fall();
    const bool m = MergeLeft();
    if (fell) *fell = f;
    if (merged) *merged = m;
    return f || m;
}

bool PlanBoard::SettleMiddle(bool* fell, bool* merged) {
    const bool f = Fall();
    const bool m = MergeMiddle();
    if (fell) *fell = f;
    if (merged) *merged = m;
    return f || m;
}

}  // namespace Corvane
