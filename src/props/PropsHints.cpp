/*
 * Looks up a prop's words by its exact name, and switches the hint line between those words and
 * the idle text. Selection events drive it: OnSelect compares the new prop with the one being
 * explained, then consults the preference store to decide whether the hint is still due.
 */
#include "props/PropsHints.h"

#include "platform/core/Log.h"
#include "platform/core/PreferenceStore.h"
#include "platform/core/UI.h"
#include "props/PropsActionManager.h"

namespace Corvane {

namespace {
struct Words {
    const char* name;
    const char* title;
    const char* hint;
};
// The bytes \xC3\x97 are the multiplication sign in UTF-8. The space after them matters: a hex
// escape takes in every hex digit that follows, so a 3 or 7 directly behind would become part of
// it.
constexpr Words kWords[] = {
    {"hammer", "Hammer", "Hammer: tap a gem to knock it out"},
    {"change", "Colour Change", "Colour change: tap a gem, then pick its new colour"},
    {"bomb", "Bomb", "Bomb: tap a gem to blast the 3 \xC3\x97 3 around it"},
    {"flash", "Flash", "Flash: tap a gem to clear every gem of its colour"},
    {"frozen", "Freeze", "Freeze: tap a gem to freeze time for 5 s"},
    {"reorder", "Reorder", "Reorder: tap a gem to sort the 7 \xC3\x97 7 around it by kind"},
};
const Words* Find(const std::string& name) {
    for (const Words& w : kWords)
        if (name == w.name) return &w;
    return nullptr;
}
}  // namespace

std::string PropsHints::Title(const std::string& propsName) {
    const Words* w = Find(propsName);
    return w ? w->title : propsName;
}

std::string PropsHints::Hint(const std::string& propsName) {
    const Words* w = Find(propsName);
    return w ? w->hint : "";
}

// Missing references are logged but not fatal: without a manager the line stays idle, without a
// text Show does nothing.
void PropsHintUI::Awake() {
    if (!propsActionManager) Engine::Log::Error("PropsHintUI on '" + gameObject()->name + "': propsActionManager is not set");
    if (!text) Engine::Log::Error("PropsHintUI on '" + gameObject()->name + "': text is not set");
    Show(idleText, idleColor);
}

void PropsHintUI::Show(const std::string& line, Engine::Color color) {
    if (!text) return;
    text->text = line;
    text->color = color;
}

void PropsHintUI::OnEnable() {
    if (propsActionManager) selectSub_ = propsActionManager->OnSelectActionChange.Subscribe([this](BasePropsAction* a) { OnSelect(a); });
}

void PropsHintUI::OnDisable() { selectSub_.Reset(); }

void PropsHintUI::OnSelect(BasePropsAction* action) {
    // Needed because the first selection has already stored the flag: without this return, a
    // repeated event would find 1 and replace the hint with the idle line.
    if (explaining_ && action == explained_) return;  // the same prop pressed again: still explaining
    explaining_ = false;
    explained_ = action;
    if (action && action->propsSO) {
        const std::string& name = action->propsSO->propsName;
        const std::string hint = PropsHints::Hint(name);
        if (!hint.empty() && Engine::PreferenceStore::GetInt(Key(name), 0) != 1) {
            // Stored as soon as the hint is due, so deselecting the prop and selecting it again
            // shows the idle line.
            Engine::PreferenceStore::SetInt(Key(name), 1);
            Engine::PreferenceStore::Save();
            explaining_ = true;
            Show(hint, explainColor);
            return;
        }
    }
    Show(idleText, idleColor);
}

}  // namespace Corvane
