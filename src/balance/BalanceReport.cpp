/*
 * Reduces lists of played games to per-model summaries, then presents those as text tables and as
 * a PNG of curves. Summarize comes first: it gives a model one row per stage plus medians over
 * whole games, and the tables and the chart read nothing but these summaries. Models may have
 * different numbers of rows, so each table runs to the longest list and checks that a model has a
 * row before reading it.
 */
#include "balance/BalanceReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "content/Raster.h"
#include "content/StrokeFont.h"
#include "platform/sdl/ImageIO.h"

namespace Corvane {

namespace {

// Takes the list by value, so sorting leaves the caller's order alone. An even count averages the
// two middle values: {10, 20, 40, 50} gives 30. An empty list gives 0.
template <class T>
double Median(std::vector<T> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? static_cast<double>(values[n / 2])
                 : (static_cast<double>(values[n / 2 - 1]) + static_cast<double>(values[n / 2])) / 2;
}

// Halves round away from zero: the median of {3, 4} is 3.5, which becomes 4.
int MedianInt(const std::vector<int>& values) { return static_cast<int>(std::lround(Median(values))); }

// Text beyond 255 characters is cut off, so this suits single cells and labels, not whole table
// lines.
std::string Format(const char* format, auto... args) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, args...);
    return buffer;
}

size_t StageCount(const std::vector<ModelSummary>& models) {
    size_t n = 0;
    for (auto& m : models) n = std::max(n, m.rows.size());
    return n;
}

// Takes the target from the first model with games at stage index i, or 0 when there is none. Rows
// without games are passed over because only a game that reached the stage fills in the target.
int TargetOf(const std::vector<ModelSummary>& models, size_t i) {
    for (auto& m : models)
        if (i < m.rows.size() && m.rows[i].reached) return m.rows[i].target;
    return 0;
}

// The opening label is 13 characters wide, like the "%5zu %7d" that starts each table row, so the
// first bar lines up.
std::string Header(const std::vector<ModelSummary>& models, int width) {
    std::string line = "stage  target";
    for (auto& m : models) line += " | " + Format("%-*s", width, m.model.c_str());
    return line + "\n";
}

// The last lines of a table: the median stage reached, final score and game length of each model.
std::string Medians(const std::vector<ModelSummary>& models, int width, const char* lengthLabel) {
    // All three labels, the caller's lengthLabel included, need the same 14 characters, or the
    // bars of these lines drift apart.
    std::string ends = "stage reached ", finals = "final score   ", lengths = lengthLabel;
    for (auto& m : models) {
        ends += " | " + Format("%-*d", width, m.medianStageReached);
        finals += " | " + Format("%-*d", width, m.medianFinalScore);
        lengths += " | " + Format("%-*.0f", width, m.medianGameSeconds);
    }
    return "median of the games:\n" + ends + "\n" + finals + "\n" + lengths + "\n";
}

}  // namespace

ModelSummary Summarize(const std::string& model, const std::vector<GameResult>& games) {
    ModelSummary s;
    s.model = model;
    s.games = static_cast<int>(games.size());
    size_t stages = 0;
    // The longest game sets the number of rows, so each row has at least one game behind it.
    for (auto& g : games) stages = std::max(stages, g.stages.size());
    std::vector<int> ends, finals;
    std::vector<double> lengths;
    for (size_t i = 0; i < stages; ++i) {
        ModelSummary::Row row;
        row.stage = static_cast<int>(i) + 1;
        std::vector<int> starts, taps, points;
        std::vector<double> seconds;
        for (auto& g : games) {
            // A game that ended earlier adds nothing to this row: if 4 of 10 games got to stage 5,
            // reached is 4 and the medians come from those 4 alone.
            if (i >= g.stages.size()) continue;
            const StageResult& r = g.stages[i];
            row.target = r.target;
            ++row.reached;
            row.won += r.won ? 1 : 0;
            starts.push_back(r.startScore);
            taps.push_back(r.taps);
            points.push_back(r.endScore - r.startScore);
            seconds.push_back(r.seconds);
        }
        row.medianStart = MedianInt(starts);
        row.medianTaps = MedianInt(taps);
        row.medianPoints = MedianInt(points);
        // The percentiles are read by index from the sorted list: 20 games use points[2] and
        // points[18]. Below 10 games they fall on the lowest and highest values.
        std::sort(points.begin(), points.end());
        if (!points.empty()) {
            row.lowPoints = points[points.size() / 10];
            row.highPoints = points[points.size() * 9 / 10];
        }
        row.medianSeconds = Median(seconds);
        s.rows.push_back(row);
    }
    for (auto& g : games) {
        // Uses the stage number stored in the last result; a game with no stages counts as 0.
        ends.push_back(g.stages.empty() ? 0 : g.stages.back().stage);
        finals.push_back(g.finalScore);
        lengths.push_back(g.seconds);
    }
    s.medianStageReached = MedianInt(ends);
    s.medianFinalScore = MedianInt(finals);
    s.medianGameSeconds = Median(lengths);
    return s;
}

// One line per stage, one cell per model. The '!' compares the rounded median start with the row's
// own target: 520 against 500 is marked, since the typical game had met the target on entering.
std::string ClassicTable(const std::vector<ModelSummary>& models) {
    std::string out = "Classic: per model, the share of all games that won the stage, the median score at its start\n"
                      "('!' when at or above the target), the median taps and game-seconds of the games that played it.\n";
    out += Header(models, 26);
    for (size_t i = 0; i < StageCount(models); ++i) {
        const int target = TargetOf(models, i);
        std::string line = Format("%5zu %7d", i + 1, target);
        for (auto& m : models) {
            // A shorter row list and a row without games both print a dash, not zeros that would
            // read as results.
            if (i >= m.rows.size() || !m.rows[i].reached) {
                line += " | " + Format("%-26s", "   -");
                continue;
            }
            const auto& r = m.rows[i];
            line += " | " + Format("%4.0f%% %6d%c %4d %7.1fs", m.WonShare(r), r.medianStart,
                                   r.medianStart >= r.target ? '!' : ' ', r.medianTaps, r.medianSeconds);
        }
        out += line + "\n";
    }
    return out + Medians(models, 26, "game seconds  ");
}

std::string PointsTable(const std::vector<ModelSummary>& models) {
    std::string out = "Points each stage pays, whatever the score: per model the median and the tenth to ninetieth percentile.\n";
    out += Header(models, 22);
    for (size_t i = 0; i < StageCount(models); ++i) {
        std::string line = Format("%5zu %7d", i + 1, TargetOf(models, i));
        for (auto& m : models) {
            if (i >= m.rows.size()) continue;
            const auto& r = m.rows[i];
            // The cell is 6 + 1 + 6 + 1 + 8 = 22 characters, matching the header width above;
            // change them together.
            line += " | " + Format("%6d %6d-%-8d", r.medianPoints, r.lowPoints, r.highPoints);
        }
        out += line + "\n";
    }
    return out;
}

// The gap between the two shares is the games that got to a stage without winning it: 60% reached
// and 45% won leaves 15%.
std::string TimeRushTable(const std::vector<ModelSummary>& models) {
    std::string out = "Time rush: per model, the share of all games that reached and that won the stage, the median\n"
                      "taps and seconds spent in it by the games that played it.\n";
    out += Header(models, 24);
    for (size_t i = 0; i < StageCount(models); ++i) {
        std::string line = Format("%5zu %7d", i + 1, TargetOf(models, i));
        for (auto& m : models) {
            if (i >= m.rows.size() || !m.rows[i].reached) {
                line += " | " + Format("%-24s", "   -");
                continue;
            }
            const auto& r = m.rows[i];
            line += " | " + Format("%4.0f%% %4.0f%% %4d %6.1fs", m.ReachedShare(r), m.WonShare(r), r.medianTaps,
                                   r.medianSeconds);
        }
        out += line + "\n";
    }
    return out + Medians(models, 24, "survives (s)  ");
}

namespace {

using Art::Vector2;
using Engine::Color;

const Color kInk = Color::Hex(0x2B2540);
const Color kGrid = Color::Hex(0xD9D4EA);
const Color kPaper = Color::Hex(0xFBF8F1);
// Picked by a model's position in its list, wrapping after five, so a sixth model repeats the
// first colour.
const Color kModelColours[] = {Color::Hex(0xE0504A), Color::Hex(0xE6A323), Color::Hex(0x2F8FD0), Color::Hex(0x3BAA6B),
                               Color::Hex(0x9B5CD6)};

void Label(Art::Canvas& c, const std::string& text, Vector2 centre, float size, Color colour = kInk) {
    c.Fill(Art::StrokeText::Shape(text, centre, size, size * 0.18f), colour);
}

// One chart: y from 0 to yMax over the stages, a line per model, `value` gives a model's point at
// a stage (or a negative number for none).
struct Panel {
    float left, top, width, height;
    int stages;
    double yMax;
    // Maps a stage and a value to canvas coordinates. Stage 1 sits on the left edge and the last
    // on the right; a single stage goes in the middle. The y axis is flipped, and values outside 0
    // to yMax stick to the nearest edge. With top 150, height 220 and yMax 100, a value of 25
    // lands at 150 + 0.75 * 220 = 315.
    Vector2 At(double stage, double y) const {
        const float fx = stages > 1 ? static_cast<float>((stage - 1) / (stages - 1)) : 0.5f;
        const float fy = static_cast<float>(std::clamp(y / yMax, 0.0, 1.0));
        return {left + fx * width, top + (1 - fy) * height};
    }
};

// Draws back to front: the white box, the grid and reference line, then the curves, so that data
// stays on top. A `mark` of 0 means no reference line.
template <class Value>
void DrawPanel(Art::Canvas& c, const Panel& p, const std::string& title, const std::vector<ModelSummary>& models,
               const std::vector<double>& yTicks, const std::string& unit, double mark, Value value) {
    c.Fill(Art::RoundBox({p.left + p.width / 2, p.top + p.height / 2}, {p.width / 2 + 14, p.height / 2 + 14}, 10),
           Color::White());
    for (double t : yTicks) {
        Vector2 a = p.At(1, t), b = p.At(p.stages, t);
        c.Fill(Art::Capsule(a, b, 0.6f), kGrid);
        Label(c, Format("%.0f", t) + unit, {p.left - 34, a.y}, 11);
    }
    if (mark > 0) c.Fill(Art::Capsule(p.At(1, mark), p.At(p.stages, mark), 1.4f), Color::Hex(0x8A83A8));
    // Thins the stage labels on long axes: 30 stages are labelled 1, 6, 11 and so on, 20 stages 1,
    // 3, 5, and up to 12 get one each.
    const int step = p.stages > 24 ? 5 : p.stages > 12 ? 2 : 1;
    for (int s = 1; s <= p.stages; s += step) {
        Vector2 a = p.At(s, 0);
        c.Fill(Art::Capsule({a.x, p.top}, {a.x, p.top + p.height}, 0.5f), kGrid);
        Label(c, std::to_string(s), {a.x, p.top + p.height + 18}, 11);
    }
    Label(c, title, {p.left + p.width / 2, p.top - 30}, 16);
    for (size_t m = 0; m < models.size(); ++m) {
        std::vector<Vector2> points;
        for (const auto& row : models[m].rows) {
            const double v = value(models[m], row);
            // A negative value leaves no gap: the line joins the neighbouring points directly. A
            // model with one point gets just its dot.
            if (v >= 0) points.push_back(p.At(row.stage, v));
        }
        const Color colour = kModelColours[m % std::size(kModelColours)];
        if (points.size() >= 2) c.Fill(Art::Polyline(points, 2.2f), colour);
        for (Vector2 q : points) c.Fill(Art::Circle(q, 3.5f), colour);
    }
}

}  // namespace

// Stacks two classic panels and one time-rush panel under a shared legend. Colours go by position,
// so both lists need the same model order for the legend to hold in all three. `error` is written
// only when saving fails.
bool DrawBalanceCurves(const std::vector<ModelSummary>& classic, const std::vector<ModelSummary>& rush,
                       const std::string& path, std::string& error) {
    constexpr int kWidth = 1100, kHeight = 1000;
    Art::Canvas c(kWidth, kHeight);
    c.Fill(Art::RoundBox({kWidth / 2.f, kHeight / 2.f}, {kWidth / 2.f + 2, kHeight / 2.f + 2}, 0), kPaper);
    Label(c, "GLIMMERLOOM BALANCE", {kWidth / 2.f, 34}, 22);
    const auto& names = classic.empty() ? rush : classic;
    for (size_t m = 0; m < names.size(); ++m) {
        const float x = 190.f + 300.f * static_cast<float>(m);
        const Color colour = kModelColours[m % std::size(kModelColours)];
        c.Fill(Art::Capsule({x - 70, 74}, {x - 40, 74}, 3), colour);
        std::string name = names[m].model;
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char ch) { return std::toupper(ch); });
        // Labels are placed by their centre, so half the text width is added to start every name
        // at x - 28, just right of its colour bar.
        Label(c, name, {x + Art::StrokeText::Width(name, 14, 2.5f) / 2 - 28, 74}, 14, colour);
    }
    // At least two stages keep the axis spread across the panel even when a list is empty or has
    // one row.
    const int classicStages = static_cast<int>(std::max<size_t>(2, StageCount(classic)));
    const int rushStages = static_cast<int>(std::max<size_t>(2, StageCount(rush)));
    // The scale grows in half steps to fit the highest ratio: a start of 850 against 500 gives
    // ceil(3.4) / 2 = 2. It stays between 1.5 and 3, and higher points are drawn on the top edge.
    double ratioMax = 1.5;
    for (auto& m : classic)
        for (auto& r : m.rows)
            if (r.reached && r.target) ratioMax = std::max(ratioMax, std::ceil(2.0 * r.medianStart / r.target) / 2);
    ratioMax = std::min(ratioMax, 3.0);
    std::vector<double> ratioTicks;
    for (double t = 0; t <= ratioMax + 1e-9; t += 0.5) ratioTicks.push_back(t * 100);
    DrawPanel(c, Panel{90, 150, 960, 220, classicStages, 100}, "CLASSIC - GAMES THAT WON THE STAGE", classic,
              {0, 25, 50, 75, 100}, "", 0, [](const ModelSummary& m, const ModelSummary::Row& r) { return m.WonShare(r); });
    // The reference line at 100 is where the median start equals the target. Rows without games or
    // with a zero target return -1, which skips the point and avoids dividing by zero.
    DrawPanel(c, Panel{90, 450, 960, 200, classicStages, ratioMax * 100}, "CLASSIC - MEDIAN START SCORE PER 100 OF TARGET",
              classic, ratioTicks, "", 100, [](const ModelSummary&, const ModelSummary::Row& r) {
                  return r.reached && r.target ? 100.0 * r.medianStart / r.target : -1.0;
              });
    DrawPanel(c, Panel{90, 740, 960, 200, rushStages, 100}, "TIME RUSH - GAMES THAT REACHED THE STAGE", rush,
              {0, 25, 50, 75, 100}, "", 0,
              [](const ModelSummary& m, const ModelSummary::Row& r) { return m.ReachedShare(r); });
    Label(c, "STAGE", {kWidth / 2.f, kHeight - 14.f}, 12);
    if (!Engine::SavePng(c.Finish(), path)) {
        error = "could not write " + path;
        return false;
    }
    return true;
}

}  // namespace Corvane
