#pragma once
// The one set of interface helpers of the scene builders, in canvas units (375 x 812, y up): the
// engine's primitives (Engine::UI::Element, Label, Panel, AddButton) plus the art kit's looks.
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/UI.h"
#include "platform/core/UIWidgets.h"

namespace Corvane {
class SettingButtonUI;
class Toast;
}

namespace Corvane::Widgets {

using Engine::UI::TextStyle;

// The game's lettering: bold, shadowed, one line.
TextStyle Lettering(float fontSize, Engine::Color color, Engine::TextAnchor alignment = Engine::TextAnchor::MiddleCenter,
                    bool bold = true);

// An object under `parent` with a rectangle anchored at `anchor`, pivoted at its centre.
Engine::GameObject* Box(Engine::GameObject* parent, const std::string& name, Engine::Vector2 anchor, Engine::Vector2 position,
                        Engine::Vector2 size);
// A label in the game's lettering filling `parent`'s box.
Engine::UI::Text* Label(Engine::GameObject* parent, const std::string& name, const std::string& text, float fontSize,
                        Engine::Color color, Engine::TextAnchor alignment = Engine::TextAnchor::MiddleCenter, bool bold = true);
// An image of an art-kit sprite filling `object`'s box; it lets the pointer through.
Engine::UI::Image* Picture(Engine::GameObject* object, const std::string& sprite, bool sliced = false);
// Makes `object` a button whose face is the art-kit sprite `sprite`.
Engine::UI::Button* KitButton(Engine::GameObject* object, const std::string& sprite, bool sliced);
// A wide kit button with a caption; `colour` is one of the kit's button colours.
Engine::UI::Button* WideButton(Engine::GameObject* parent, const std::string& name, const std::string& caption,
                               const std::string& colour, Engine::Vector2 anchor, Engine::Vector2 position, Engine::Vector2 size);
// A wide kit button that shows the kit's pressed picture while held (the menus' big buttons).
Engine::UI::Button* PressButton(Engine::GameObject* parent, const std::string& name, const std::string& caption,
                                const std::string& colour, Engine::Vector2 position, Engine::Vector2 size, float fontSize);
// A round kit button with a white icon.
Engine::UI::Button* RoundButton(Engine::GameObject* parent, const std::string& name, const std::string& icon,
                                const std::string& colour, Engine::Vector2 anchor, Engine::Vector2 position, float diameter);

// A round switch button "SettingButton_<settingName>" for one of the player's switches of
// settings.json ("music", "sound", "motion"): it flips the switch and shows its icon. Null (with an error
// line) for an unknown switch.
SettingButtonUI* SettingSwitch(Engine::GameObject* parent, const std::string& settingName, Engine::Vector2 anchor,
                               Engine::Vector2 position, float diameter);

// The player's switches in the one order every screen shows them, left to right.
inline constexpr const char* kSwitchOrder[] = {"motion", "music", "sound"};
// The three switches in a row along the bottom of a pause panel, centred `bottomY` units above its bottom edge.
void PauseSwitches(Engine::GameObject* panel, float bottomY);

// Wide kit buttons stacked down the middle of `panel`: the first centred `firstY` above the
// middle, each next one `step` lower.
struct ButtonSpec {
    std::string name;
    std::string caption;
    std::string colour;
};
std::vector<Engine::UI::Button*> ButtonColumn(Engine::GameObject* panel, const std::vector<ButtonSpec>& buttons, float firstY,
                                              float step, Engine::Vector2 size);

// A modal dialog on `canvas`: a root filling the screen, a dimming backdrop and a kit panel.
struct DialogLook {
    std::string rootName;
    std::string backdropName;
    std::string panelName;
    Engine::Vector2 panelSize;
    Engine::Vector2 panelPosition{0, 10};
    Engine::Color dim{0.02f, 0.02f, 0.08f, 0.65f};  // the backdrop's colour
    bool popIn = true;   // the panel scales up each time it shows
};
struct Dialog {
    Engine::GameObject* root = nullptr;
    Engine::UI::ModalPanel* modal = nullptr;  // on the root; set its defaultButton (what Return presses)
    Engine::GameObject* backdrop = nullptr;
    Engine::GameObject* panel = nullptr;
};
Dialog BuildDialog(Engine::GameObject* canvas, const DialogLook& look);
// A dialog title: `text` in a box of `size` whose centre is 52 units below the panel's top.
Engine::UI::Text* DialogTitle(Engine::GameObject* panel, const std::string& name, const std::string& text, Engine::Vector2 size,
                              float fontSize, Engine::Color color);

// The pause dialogs' question before a run is thrown away, over the pause panel under `pauseRoot`:
// "PauseConfirm" with its title, a note, and the buttons "PauseConfirmButton" (`confirmCaption`)
// and "PauseCancelButton" ("Keep Playing"). It starts shown; the dialog hides it.
struct PauseQuestion {
    Engine::GameObject* root = nullptr;
    Engine::UI::Text* title = nullptr;
    Engine::UI::Button* confirm = nullptr;
    Engine::UI::Button* cancel = nullptr;
};
PauseQuestion BuildPauseQuestion(Engine::GameObject* pauseRoot, const std::string& title, const std::string& note,
                                 const std::string& confirmCaption);

// The SpriteRenderer::borderScale that draws the board frame's nine-slice border so the frame's
// well begins a little inside `pad` world units from its edge (cells `pad` in from the edge then
// sit in the well, clear of the rim and its rounded corners), on an object of world scale `objectScale`.
float BoardFrameBorderScale(const Engine::Sprite& frame, float pad, float objectScale = 1);

// The scene's toast: a capsule near the bottom of `canvas` (its lower edge `bottom` units up) with
// a short message, over everything else on that canvas. Add it last, and once per scene.
Toast* AddToast(Engine::GameObject* canvas, float bottom = 96);

}  // namespace Corvane::Widgets
