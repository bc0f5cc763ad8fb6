#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "board/GlimmerLevelGrid.h"
#include "content/GemSO.h"
#include "content/LevelSO.h"
#include "platform/core/Input.h"
#include "platform/core/Screen.h"
#include "platform/core/UI.h"
#include "support/WorldFixture.h"

namespace Testing {

// Gem kinds named by one letter, and boards drawn as text: rows top first, '.' for an empty cell.
class BoardFixture : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        for (char c : std::string("ABCDEF")) {
            GemSO& kind = kinds[c];
            kind.name = std::string("gem_") + c;
            kind.gemName = kind.name;
        }
        kinds['P'].name = "prop";
        kinds['P'].isProps = true;
        board = Engine::GameObject::Create("Board")->AddComponent<Corvane::GlimmerLevelGrid>();
    }

    void TearDown() override {
        WorldFixture::TearDown();
        Engine::EventSystem::Reset();
        Engine::Input::Reset();
        Engine::Screen::Reset();
    }

    using GemSO = Corvane::GemSO;

    // Makes the frame read the input queued in `pending`, then route it to the interface, as the
    // game's frame does; for the mode fixtures that tap their boards.
    void RoutePointerInput() {
        Engine::Screen::Reset();
        Engine::EventSystem::Reset();
        world().hooks.pollInput = [this] {
            Engine::Input::BeginFrame();
            for (auto& f : pending) f();
            pending.clear();
            Engine::EventSystem::Process();
        };
    }
    // A press and release of the mouse at screen point p, over two frames.
    void TapScreen(Engine::Vector2 p) {
        pending.push_back([p] {
            Engine::Input::SetMousePosition(p);
            Engine::Input::PressMouseButton(0);
        });
        Step();
        pending.push_back([p] { Engine::Input::ReleaseMouseButton(0); });
        Step();
    }

    const GemSO* Kind(char c) { return c == '.' ? nullptr : &kinds.at(c); }

    // A level whose layout is `rows`, the top row first.
    Corvane::LevelSO MakeLevel(const std::vector<std::string>& rows) {
        Corvane::LevelSO level;
        level.height = static_cast<int>(rows.size());
        level.width = rows.empty() ? 0 : static_cast<int>(rows[0].size());
        for (int y = 0; y < level.height; ++y)
            for (int x = 0; x < level.width; ++x)
                level.levelGridPositionList.push_back({Kind(rows[static_cast<size_t>(level.height - 1 - y)][static_cast<size_t>(x)]), x, y, false});
        level.gemList = {Kind('A'), Kind('B')};
        return level;
    }

    void Build(const std::vector<std::string>& rows) {
        level = MakeLevel(rows);
        board->CreateLevelGrid(level.width, level.height, [this](Corvane::GemGridSystem& g, int x, int y) {
            return level.CreateSpecificGemGridPosition(g, x, y);
        });
    }

    // The board drawn back as text, in the same form Build takes.
    std::vector<std::string> Board() const {
        std::vector<std::string> rows;
        for (int y = board->GetGridHeight() - 1; y >= 0; --y) {
            std::string row;
            for (int x = 0; x < board->GetGridWidth(); ++x) {
                const GemSO* kind = board->GetGemSO(x, y);
                row += kind ? (kind->isProps ? 'P' : kind->name.back()) : '.';
            }
            rows.push_back(row);
        }
        return rows;
    }

    // Cells as "x,y" text, in list order.
    static std::vector<std::string> Cells(const std::vector<Corvane::GemGridPosition*>& list) {
        std::vector<std::string> out;
        for (auto* cell : list) out.push_back(std::to_string(cell->x) + "," + std::to_string(cell->y));
        return out;
    }

    // Every gem record still satisfies: its cell holds it and its coordinates are that cell's.
    void ExpectConsistent() const {
        for (int x = 0; x < board->GetGridWidth(); ++x)
            for (int y = 0; y < board->GetGridHeight(); ++y) {
                auto* cell = board->GetGemGridPosition(x, y);
                if (cell->IsEmpty()) continue;
                EXPECT_EQ(cell->GetGemGrid()->x, x);
                EXPECT_EQ(cell->GetGemGrid()->y, y);
            }
    }

    std::vector<std::function<void()>> pending;
    std::map<char, GemSO> kinds;
    Corvane::LevelSO level;
    Corvane::GlimmerLevelGrid* board = nullptr;
};

}  // namespace Testing
