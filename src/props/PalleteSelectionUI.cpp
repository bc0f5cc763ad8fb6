/*
 * Fills a panel with one button per gem kind and turns a press into exactly one route out: a
 * choice or a cancel. Both raise OnAnyChoice, hide the panel and then call back, in that order.
 * Choose drives the same buttons from code, so it takes the same path as a press.
 */
#include "props/PalleteSelectionUI.h"

#include <memory>

#include "content/GemSO.h"
#include "platform/core/Camera.h"
#include "platform/core/Screen.h"

namespace Corvane {

namespace {
// Looks only at direct children, and falls back to the entry's own Image; the result is null when
// neither exists, which Setup tests.
Engine::UI::Image* EntryPicture(Engine::GameObject* entry) {
    for (Engine::Transform* child : entry->transform.children())
        if (child->gameObject()->name == "Gem")
            if (auto* image = child->gameObject()->GetComponent<Engine::UI::Image>()) return image;
    return entry->GetComponent<Engine::UI::Image>();
}
}  // namespace

Engine::Event<int> PalleteSelectionUI::OnAnyChoice;

void PalleteSelectionUI::Start() {
    if (background) background->AddListener([this] { Cancel(); });
    Hide();
}

void PalleteSelectionUI::Setup(const std::vector<const GemSO*>& gemSOList, std::function<void(const GemSO*)> actionSelect,
                               std::function<void()> onCancel) {
    actionCancel = std::move(onCancel);
    Clear();
    Engine::Transform* container = palleteSelectionButtonContaienr ? &palleteSelectionButtonContaienr->transform : &transform();
    // One callback shared by the listeners of all entries, kept alive by them after Setup has
    // returned.
    auto select = std::make_shared<std::function<void(const GemSO*)>>(std::move(actionSelect));
    int index = 0;
    for (const GemSO* kind : gemSOList) {
        Engine::GameObject* entry = palleteSelectionButtonUITemplate.Instantiate(container);
        // A failed instantiation ends the list, but the panel is still shown with the entries made
        // so far.
        if (!entry) break;
        if (auto* picture = EntryPicture(entry)) picture->sprite = kind->sprite;
        if (auto* button = entry->GetComponent<Engine::UI::Button>())
            button->AddListener([this, select, kind, index] {
                if (OnAnyChoice.HasSubscribers()) OnAnyChoice.Raise(index);
                // Hidden before the callback runs, so a callback that opens the palette again is
                // not undone by this Hide.
                Hide();
                if (*select) (*select)(kind);
            });
        ++index;
    }
    Show();
}

void PalleteSelectionUI::Cancel() {
    if (OnAnyChoice.HasSubscribers()) OnAnyChoice.Raise(-1);
    Hide();
    if (actionCancel) actionCancel();
}

void PalleteSelectionUI::SetWorldPosition(Engine::Vector3 worldPosition) {
    Engine::Camera* camera = Engine::Camera::main();
    if (!camera || !palleteRect) return;
    Engine::Vector3 screen = camera->WorldToScreenPoint(worldPosition);
    const float screenHeight = static_cast<float>(Engine::Screen::height);
    // Scales screen pixels to canvas units: on a screen 1624 high, a point at y = 812 gives 812 *
    // 0.5 = 406, plus palleteYOffset.
    palleteRect->anchoredPosition.y = palleteYOffset + canvasHeight * (screen.y / screenHeight);
}

void PalleteSelectionUI::Clear() {
    if (!palleteSelectionButtonContaienr) return;
    // Destroying is deferred to the end of the frame: hide the old entries now so a Setup in the
    // same frame shows only its own.
    for (Engine::Transform* child : palleteSelectionButtonContaienr->transform.children()) {
        child->gameObject()->SetActive(false);
        Engine::Destroy(child->gameObject());
    }
}

void PalleteSelectionUI::Choose(int index) {
    // Cancels only while shown, so a cancel on a closed palette raises no event and calls nothing
    // back.
    if (index < 0 || !palleteSelectionButtonContaienr) {
        if (IsShown()) Cancel();
        return;
    }
    int i = 0;
    for (Engine::Transform* child : palleteSelectionButtonContaienr->transform.children()) {
        if (!child->gameObject()->activeSelf()) continue;  // an old entry on its way out
        // Counts active entries only. With three hidden old entries listed before the new ones,
        // Choose(1) skips those three, passes the first new entry and presses the second. An index
        // past the end presses nothing.
        if (i++ != index) continue;
        if (auto* button = child->gameObject()->GetComponent<Engine::UI::Button>()) button->Press();
        return;
    }
}

void PalleteSelectionUI::Show() { gameObject()->SetActive(true); }
void PalleteSelectionUI::Hide() { gameObject()->SetActive(false); }
bool PalleteSelectionUI::IsShown() const { return gameObject()->activeSelf(); }

}  // namespace Corvane
