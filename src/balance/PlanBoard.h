#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Corvane {

class BaseLevelGrid;
struct GemSO;

// A gem board as a player model thinks about it: one byte a cell, copied freely while a model
// tries moves ahead. It keeps the board's own rules (groups, gravity, closing columns to the left
// or to the middle); a test holds it to BaseLevelGrid on random boards.
class PlanBoard {
public:
    static constexpr int kMaxCells = 256;
    static constexpr uint8_t kEmpty = 0;

    // What a prop gem does when tapped; a colour gem is None.
    enum class Prop : uint8_t { None, Bomb, Flash, Frozen, Exchange, Other };

    struct Group {
        uint8_t cell;   // index of its first cell in column order
        uint8_t size;
        uint8_t kind;
    };

    // The board's cells; kinds are numbered by the order `kinds` first meets them (from 1). With
    // `kinds` shared between calls the numbers stay the same from one snapshot to the next.
    static PlanBoard From(const BaseLevelGrid& board, std::vector<const GemSO*>& kinds);

    int width = 0;
    int height = 0;
    std::array<uint8_t, kMaxCells> cells{};
    // For each kind number: whether it is a prop gem, which prop, and (a flash) its colour's number.
    std::array<Prop, 64> prop{};
    std::array<uint8_t, 64> flashColour{};

    int Index(int x, int y) const { return x * height + y; }
    int X(int index) const { return index / height; }
    int Y(int index) const { return index % height; }
    uint8_t At(int x, int y) const { return cells[static_cast<std::size_t>(Index(x, y))]; }
    bool IsProp(uint8_t kind) const { return kind != kEmpty && prop[kind] != Prop::None; }

    // Every group of two or more colour gems, in column order of its first cell.
    void Groups(std::vector<Group>& out) const;
    // True when no group of two is left (prop gems never group).
    bool IsOutOfMatch() const;
    int GemCount() const;
    int TallestColumn() const;

    // Removes the group holding `cell`; returns how many gems went.
    int PopGroup(int cell);
    // Removes the listed cells that hold a gem; returns how many went.
    int Clear(const std::vector<int>& list);
    // Cells a prop gem at `cell` clears (bomb: the 3 x 3 around it; flash: it and every gem of its
    // colour); empty for the other props.
    void PropArea(int cell, std::vector<int>& out) const;

    // Gravity, then empty columns closed toward the left edge (classic). True when anything moved;
    // `fell` and `merged` say which pass did.
    bool SettleClassic(bool* fell = nullptr, bool* merged = nullptr);
    // Gravity, then the two halves closed toward the middle (time rush).
    bool SettleMiddle(bool* fell = nullptr, bool* merged = nullptr);

private:
    bool Fall();
    bool ColumnEmpty(int x) const { return cells[static_cast<std::size_t>(Index(x, 0))] == kEmpty; }
    void MoveColumn(int from, int to);
    bool Pack(int from, int to, int step);
    bool MergeLeft();
    bool MergeMiddle();
    int Flood(int cell, std::array<uint8_t, kMaxCells>& seen, std::vector<int>* members) const;
};

}  // namespace Corvane
