#pragma once
#include <string>
#include <vector>

#include "gem/AIEventManager.h"
#include "props/PropsActionManager.h"
#include "props/PropsRepository.h"
#include "support/BoardBuilder.h"
#include "visual/GemGridVisual.h"

namespace Testing {

// A board with the hub and one object holding the props under test and their manager, wired as
// the scenes wire them. Extra kinds: 'X' bomb, 'Z' frozen, 'R' reorder gem, 'a'/'b' the flash
// gems of A and B; Draw() prints every kind by its letter.
class PropsFixture : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        for (char c : std::string("XZRab")) {
            kinds[c].name = std::string("prop_") + c;
            kinds[c].isProps = true;
        }
        kinds['a'].name = "gem_flash_A";
        kinds['b'].name = "gem_flash_B";
        hub = Engine::GameObject::Create("AIEventManager")->AddComponent<Corvane::AIEventManager>();
        holder = Engine::GameObject::Create("Props");
        reportSub = hub->OnPropsDestoryComplete.Subscribe(
            [this](Corvane::AIEventManager*, const Corvane::AIEventManager::OnPropsDestoryCompleteEventArgs& e) {
                reports.push_back(e.matchingCount);
                reportTimes.push_back(Engine::Time::time);
            });
        uiSub = Corvane::AIEventManager::OnUIAction.Subscribe([this] { ++uiActions; });
        consumedSub = Corvane::BasePropsAction::OnPropsConsumed.Subscribe([this](Corvane::BasePropsAction* p) { consumed.push_back(p); });
    }

    void TearDown() override {
        Corvane::GemGridVisual::frozen = false;
        BoardFixture::TearDown();
    }

    // Adds a prop to the props object; call Manager() after the last one.
    template <class T, class Setup>
    T* AddProp(const Corvane::PropsSO* kind, Setup&& setup) {
        return holder->AddComponentWith<T>([&](T& p) {
            p.propsSO = kind;
            setup(p);
        });
    }
    Corvane::PropsActionManager* Manager() {
        manager = holder->AddComponent<Corvane::PropsActionManager>();
        return manager;
    }

    // Starts a selected use at (x, y), as the turn cycle does; `done` counts completions.
    void Use(Corvane::BasePropsAction* prop, int x, int y) {
        startTime = Engine::Time::time;
        prop->Interact(board, x, y, [this] {
            ++done;
            doneTimes.push_back(Engine::Time::time);
        });
    }
    void GemUse(Corvane::BasePropsAction* prop, int x, int y) {
        startTime = Engine::Time::time;
        prop->GemInteract(board, x, y, [this] {
            ++done;
            doneTimes.push_back(Engine::Time::time);
        });
    }
    // Steps until the running use has called back (at most `seconds`).
    bool RunUntilDone(int count = 1, float seconds = 10) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && done < count; ++i) Step();
        return done >= count;
    }
    double Elapsed(size_t i = 0) const { return doneTimes.at(i) - startTime; }

    std::vector<std::string> Draw() const {
        std::vector<std::string> rows;
        for (int y = board->GetGridHeight() - 1; y >= 0; --y) {
            std::string row;
            for (int x = 0; x < board->GetGridWidth(); ++x) {
                const GemSO* kind = board->GetGemSO(x, y);
                char letter = '.';
                for (auto& [c, k] : kinds)
                    if (&k == kind) letter = c;
                row += letter;
            }
            rows.push_back(row);
        }
        return rows;
    }

    Corvane::PropsSO hammerSO{"hammer"}, changeSO{"change"}, bombSO{"bomb"}, flashSO{"flash"}, frozenSO{"frozen"},
        reorderSO{"reorder"};
    Corvane::AIEventManager* hub = nullptr;
    Engine::GameObject* holder = nullptr;
    Corvane::PropsActionManager* manager = nullptr;
    std::vector<int> reports;
    std::vector<double> reportTimes;
    std::vector<Corvane::BasePropsAction*> consumed;
    int uiActions = 0;
    int done = 0;
    double startTime = 0;
    std::vector<double> doneTimes;
    Engine::Subscription reportSub, uiSub, consumedSub;
};

}  // namespace Testing
