/*
 * Builds the scenes' buttons, switches, dialogs and toasts from a few small helpers. Box places a
 * centred rectangle, Picture and Label fill one, and KitButton turns a picture into something that
 * can be pressed. The larger builders stack these and return pointers to the parts a scene has to
 * wire up. Sprites are looked up by names put together from a colour, so a colour passed in must
 * match the art kit's naming.
 */
#include "scenes/Widgets.h"

#include <algorithm>

#include "content/ArtKit.h"
#include "content/AssetDatabase.h"
#include "platform/core/Log.h"
#include "shell/SettingButtonUI.h"
#include "shell/ScaleUp.h"
#include "gem/Toast.h"

namespace Corvane::Widgets {

using namespace Engine;

TextStyle Lettering(float fontSize, Color color, TextAnchor alignment, bool bold) {
    return {fontSize, color, alignment, bold, true, false};
}

GameObject* Box(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 position, Vector2 size) {
    auto* o = UI::Element(parent, name, anchor, position, size);
    // With the pivot in the middle, a position names the box's centre. The offsets in this file
    // that go through Box count on that.
    o->GetComponent<RectTransform>()->pivot = {0.5f, 0.5f};
    return o;
}

UI::Text* Label(GameObject* parent, const std::string& name, const std::string& text, float fontSize, Color color,
                TextAnchor alignment, bool bold) {
    return UI::Label(parent, name, text, Lettering(fontSize, color, alignment, bold));
}

UI::Image* Picture(GameObject* object, const std::string& sprite, bool sliced) {
    // White leaves the sprite's own colours untinted.
    auto* image = UI::Panel(object, Color::White(), ArtKit::Get(sprite), sliced);
    image->raycastTarget = false;
    return image;
}

UI::Button* KitButton(GameObject* object, const std::string& sprite, bool sliced) {
    auto* face = Picture(object, sprite, sliced);
    // Picture has just switched the pointer off; a button's face needs it back to receive taps.
    face->raycastTarget = true;
    return UI::AddButton(object, face);
}

UI::Button* WideButton(GameObject* parent, const std::string& name, const std::string& caption, const std::string& colour,
                       Vector2 anchor, Vector2 position, Vector2 size) {
    auto* o = Box(parent, name, anchor, position, size);
    auto* button = KitButton(o, "button_" + colour, true);
    // The lettering follows the button's height: a button 58 units high gets a size of about 24.
    auto* label = Label(o, name + "Label", caption, size.y * 0.42f, Color::White());
    label->rectTransform()->Stretch(0, 4, 0, 0);
    return button;
}

UI::Button* PressButton(GameObject* parent, const std::string& name, const std::string& caption, const std::string& colour,
                        Vector2 position, Vector2 size, float fontSize) {
    auto* o = Box(parent, name, {0.5f, 0.5f}, position, size);
    auto* button = KitButton(o, "button_" + colour, true);
    button->transition = UI::Button::Transition::SpriteSwap;
    // Each colour used here needs two sprites: "orange" asks for "button_orange" and
    // "button_orange_pressed".
    button->spriteState.pressedSprite = ArtKit::Get("button_" + colour + "_pressed");
    button->pressedScale = 1;  // the pressed picture already sits down on its lip
    auto* text = UI::Label(o, name + "Label", caption, {fontSize, Color::White(), TextAnchor::MiddleCenter, true, true});
    text->rectTransform()->Stretch(0, 8, 0, 0);  // centred on the face, above the lip
    return button;
}

UI::Button* RoundButton(GameObject* parent, const std::string& name, const std::string& icon, const std::string& colour,
                        Vector2 anchor, Vector2 position, float diameter) {
    auto* o = Box(parent, name, anchor, position, {diameter, diameter});
    auto* button = KitButton(o, "button_round_" + colour, false);
    // The icon takes half the diameter, 26 units on a button of 52, and sits 2 units above the
    // centre. SettingSwitch finds it as the button's child 0, so no other child may be created
    // before it.
    auto* glyph = Box(o, name + "Icon", {0.5f, 0.5f}, {0, 2}, {diameter * 0.5f, diameter * 0.5f});
    Picture(glyph, icon);
    return button;
}

SettingButtonUI* SettingSwitch(GameObject* parent, const std::string& settingName, Vector2 anchor, Vector2 position,
                               float diameter) {
    const SettingSO* setting = AssetDatabase::Instance().FindSetting(settingName);
    // The check comes before anything is built, so an unknown name leaves no half-made button
    // under the parent.
    if (!setting) {
        Log::Error("settings.json has no switch '" + settingName + "'");
        return nullptr;
    }
    const std::string name = "SettingButton_" + settingName;
    auto* button = RoundButton(parent, name, setting->spriteEnableName, "purple", anchor, position, diameter);
    GameObject* icon = button->gameObject()->transform.GetChild(0)->gameObject();
    return button->gameObject()->AddComponentWith<SettingButtonUI>([&](SettingButtonUI& s) {
        s.spriteImage = icon->GetComponent<UI::Image>();
        s.button = button;
        s.settingSO = setting;
    });
}

void PauseSwitches(GameObject* panel, float bottomY) {
    // Three centres at -66, 0 and 66 make a row around the panel's middle, with 14 units between
    // circles of 52. Another entry in kSwitchOrder would push the row off centre unless this start
    // changes too.
    float x = -66;
    for (const char* name : kSwitchOrder) {
        SettingSwitch(panel, name, {0.5f, 0}, {x, bottomY}, 52);
        x += 66;
    }
}

// The result keeps the order of the specs, so callers can pick their buttons by index.
std::vector<UI::Button*> ButtonColumn(GameObject* panel, const std::vector<ButtonSpec>& buttons, float firstY, float step,
                                      Vector2 size) {
    std::vector<UI::Button*> out;
    float y = firstY;
    for (const ButtonSpec& b : buttons) {
        out.push_back(WideButton(panel, b.name, b.caption, b.colour, {0.5f, 0.5f}, {0, y}, size));
        y -= step;
    }
    return out;
}

Dialog BuildDialog(GameObject* canvas, const DialogLook& look) {
    Dialog d;
    d.root = UI::Filler(canvas, look.rootName);
    d.modal = d.root->AddComponent<UI::ModalPanel>();
    // The backdrop is created before the panel so that the panel lies over it.
    d.backdrop = UI::Filler(d.root, look.backdropName);
    UI::Panel(d.backdrop, look.dim);
    d.panel = Box(d.root, look.panelName, {0.5f, 0.5f}, look.panelPosition, look.panelSize);
    d.modal->hides = d.panel->GetComponent<RectTransform>();  // the backdrop only dims
    d.modal->hidesInset = 24;
    // The panel itself takes the pointer, so a tap between its buttons does not fall through to
    // what lies behind.
    Picture(d.panel, "panel", true)->raycastTarget = true;
    if (look.popIn) d.panel->AddComponent<ScaleUp>();
    return d;
}

UI::Text* DialogTitle(GameObject* panel, const std::string& name, const std::string& text, Vector2 size, float fontSize,
                      Color color) {
    // The outer box carries the position and size and the label fills it, so the text is laid out
    // within the given size.
    return Label(Box(panel, name, {0.5f, 1}, {0, -52}, size), name + "Label", text, fontSize, color);
}

PauseQuestion BuildPauseQuestion(GameObject* pauseRoot, const std::string& title, const std::string& note,
                                 const std::string& confirmCaption) {
    DialogLook look{"PauseConfirm", "PauseConfirmBackdrop", "PauseConfirmPanel", {290, 270}};
    // Only the alpha differs from the default look: 0.45 in place of 0.65, with the same dark
    // tint.
    look.dim.a = 0.45f;
    Dialog d = BuildDialog(pauseRoot, look);
    PauseQuestion q;
    q.root = d.root;
    q.title = DialogTitle(d.panel, "PauseConfirmTitle", title, {250, 44}, 26, Color::Hex(0xFFF3C4));
    q.title->bestFit = true;
    Label(Box(d.panel, "PauseConfirmNote", {0.5f, 1}, {0, -96}, {250, 26}), "PauseConfirmNoteLabel", note, 15,
          Color::Hex(0xB9B3E6), TextAnchor::MiddleCenter, false);
    // Confirm must stay first and cancel second, as the answers are read by index below. The
    // centres fall at -18 and -86, which leaves 10 units between the buttons and 20 under the
    // lower one in a panel 270 high.
    auto answers = ButtonColumn(d.panel, {{"PauseConfirmButton", confirmCaption, "orange"}, {"PauseCancelButton", "Keep Playing", "green"}},
                                -18, 68, {210, 58});
    q.confirm = answers[0];
    q.cancel = answers[1];
    d.modal->defaultButton = q.cancel;  // a stray Return never throws a run away
    return q;
}

// Works out how wide the border would be drawn in world units and returns the factor that makes it
// 1.45 pad. With a 40 pixel border in a picture 200 pixels wide, a world width of 2 and an object
// scale of 1, the border is 0.4; a pad of 0.2 wants 0.29, so the result is 0.725.
float BoardFrameBorderScale(const Engine::Sprite& frame, float pad, float objectScale) {
    // In the frame picture the well starts 22 of the border's 40 pixels in: a border of 1.45 pad
    // puts it at 0.8 pad, and the well's rounded corner still takes in a cell's corner.
    const float imageWidth = frame.image ? static_cast<float>(frame.image->width) : 0;
    // Without an image the width is 0, and the lower limit of 1 keeps the division defined.
    const float border = frame.border[0] * frame.worldSize.x * objectScale / std::max(1.f, imageWidth);
    // A frame without a left border has nothing to scale, so it keeps the neutral factor 1.
    return border > 0 ? 1.45f * pad / border : 1;
}

Toast* AddToast(GameObject* canvas, float bottom) {
    // This uses UI::Element and not Box because `bottom` measures to the capsule's lower edge,
    // while Box would place its centre there.
    auto* banner = UI::Element(canvas, "Toast", {0.5f, 0}, {0, bottom}, {344, 56});
    Picture(banner, "panel_toast", true);  // a message never blocks a tap
    auto* label = UI::Label(banner, "ToastText", "", {16, Color::Hex(0xF4F0FF)});
    label->rectTransform()->Stretch(16, 4, 16, 0);
    auto* toast = banner->AddComponent<Toast>();
    toast->toastText = label;
    return toast;
}

}  // namespace Corvane::Widgets
