#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/RichText.h"
#include "platform/core/Sprite.h"

namespace Engine {

// User-interface widgets (namespace Engine::UI) on a canvas of 375 x 812 reference units, laid out like the usual
// RectTransform model: anchors in the parent's box, a pivot, an anchored position and a size delta.
// Units are reference units, y up, origin at the canvas's bottom-left.
//
// Usage:
//   auto* root = GameObject::Create("Canvas");
//   root->AddComponent<Canvas>()->sortingOrder = 10;
//   auto* go = GameObject::Create("PlayButton", &root->transform);
//   auto* rt = go->AddComponent<RectTransform>();
//   rt->SetAnchor({0.5f, 0.3f}); rt->sizeDelta = {240, 64};
//   go->AddComponent<UI::Image>()->sprite = buttonSprite;
//   go->AddComponent<UI::Button>()->AddListener([] { ... });    // or keep onClick.Subscribe(...)
//   auto* label = GameObject::Create("Label", &go->transform);
//   label->AddComponent<RectTransform>()->Stretch();
//   auto* text = label->AddComponent<UI::Text>(); text->text = "Play"; text->fontSize = 28;
// An element with a RectTransform is placed by it alone: move it with anchoredPosition, not
// transform.localPosition; its transform's localScale (about the pivot) and localRotation still
// apply. A child object without a RectTransform shares its parent's box, offset by localPosition.
// Drawing follows the hierarchy (children over parents, later siblings over earlier ones);
// canvases are drawn by sortingOrder. Input goes top-down; see EventSystem.

class EventSystem;

enum class RenderMode {
    ScreenSpaceOverlay,  // over the world
    ScreenSpaceCamera,   // sorted with the world's sprites by sortingOrder (backgrounds)
};

// Root of a user-interface tree; its box is the whole screen in reference units.
class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    Vector2 referenceResolution{375, 812};

    // Screen pixels per reference unit: the whole design stays visible (match width or height).
    float scaleFactor() const;
    // The canvas box in reference units: the design size, widened or heightened to fill the screen.
    Vector2 size() const;
    Vector2 ScreenToCanvasPoint(Vector2 screen) const;
    Vector2 CanvasToScreenPoint(Vector2 canvas) const;
};

// Position and size of a user-interface element inside its parent's box.
class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};  // pivot relative to the anchors' reference point
    Vector2 sizeDelta{100, 100};     // size beyond the anchors' span (the size when anchors meet)

    // Anchors both at `anchor` (a point of the parent's box) and the pivot there too.
    void SetAnchor(Vector2 anchor);
    // SetAnchor(anchor), then the anchored position and the size; returns this for chaining.
    RectTransform* Place(Vector2 anchor, Vector2 position, Vector2 size);
    // Fills the parent's box, inset by the margins.
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

    // The element's box in its own frame (pivot at the origin), reference units.
    Rect rect() const;
    // The box on the canvas (reference units, after the parents' and its own scale).
    Rect CanvasRect() const;
    // The box in screen pixels, origin bottom-left.
    Rect ScreenRect() const;
    // The box in window pixels, origin top-left (the --state and --input convention).
    Rect WindowRect() const;
    bool ContainsScreenPoint(Vector2 screen) const;
    // The canvas this element is drawn on, or null when it is not under one.
    Canvas* canvas() const;
};

// Fades, and optionally disables, a whole user-interface subtree.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;    // false: the buttons below do not click
    bool blocksRaycasts = true;  // false: the pointer passes through the subtree
};

namespace UI {

// Base of what is drawn on a canvas. raycastTarget makes it catch the pointer.
class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;
    const Graphic* AsGraphic() const override { return this; }
    RectTransform* rectTransform() const { return GetComponent<RectTransform>(); }
    // Multiplied into `color` when drawn (the button's pressed and disabled feedback).
    Color tint = Color::White();
};

// A sprite stretched, nine-sliced or partly filled into the element's box; no sprite draws a
// plain box in `color`.
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    SpriteRef sprite;
    // Drawn instead of `sprite` while set (a button's pressed look).
    SpriteRef overrideSprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    // Horizontal: 0 fills from the left, 1 from the right; Vertical: 0 from the bottom, 1 from the top.
    int fillOrigin = 0;
    float fillAmount = 1;
    bool preserveAspect = false;  // fit the picture inside the box, keeping its proportions
    bool envelope = false;        // Simple type: cover the box, cropping the overflow (backgrounds)
};

// A text label in the element's box, DejaVu Sans. Not a raycast target unless asked.
class Text : public Graphic {
public:
    Text() { raycastTarget = false; }
    std::string text;
    float fontSize = 24;  // em size in reference units (a line is about 1.2 em)
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;  // draws the colour tags of ParseColorTags
    bool wrap = true;      // breaks lines at spaces to fit the box width
    float lineSpacing = 1;
    // Shrinks the text (not below minFontSize) until it fits the box: long numbers, long messages.
    bool bestFit = false;
    float minFontSize = 10;
    // Soft dark shadow under the glyphs.
    bool shadow = false;
};

// A clickable element: clicks on press-and-release over it; while hovered, pressed or disabled
// it tints its target graphic (ColorTint) or shows another sprite on it (SpriteSwap).
class Button : public Component {
public:
    enum class Transition { ColorTint, SpriteSwap };
    struct SpriteState {
        SpriteRef highlightedSprite;
        SpriteRef pressedSprite;
        SpriteRef disabledSprite;  // none: the disabled colour tint is used
    };
    struct ColorBlock {
        Color normalColor = Color::White();
        Color highlightedColor = {0.95f, 0.95f, 0.95f, 1};
        Color pressedColor = {0.78f, 0.78f, 0.78f, 1};
        Color disabledColor = {0.6f, 0.6f, 0.6f, 0.5f};
    };

    Event<> onClick;
    bool interactable = true;
    Graphic* targetGraphic = nullptr;  // set to the object's own graphic on create when null
    ColorBlock colors;
    Transition transition = Transition::ColorTint;
    SpriteState spriteState;
    // Scale of the object while held down (a small squash reads well on a phone).
    float pressedScale = 0.95f;

    // Adds a click callback that lives as long as the button.
    void AddListener(std::function<void()> callback);
    void RemoveAllListeners();
    // Clicks as the player would, if the button is active and interactable; false otherwise.
    bool Press();

    bool IsPressed() const { return pressed_; }
    bool IsHighlighted() const { return hovered_; }
    // Active in the hierarchy, enabled and interactable.
    bool IsInteractable() const;

    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    friend class Engine::EventSystem;
    std::vector<Subscription> listeners_;
    bool pressed_ = false;
    bool hovered_ = false;
    bool scaled_ = false;
    Vector3 restScale_ = Vector3::one();
    void ApplyFeedback();
};

// While active, a modal panel stops the pointer from reaching anything drawn beneath it, anywhere
// on the screen; its own children (the dialog) still work.
class ModalPanel : public Component {
public:
    // What the back key (Escape, the browser's back) does while this is the open dialog: usually
    // what its backdrop does. Empty: the key is only kept from what lies beneath.
    std::function<void()> onBack;
    // What Return presses while this is the open dialog and no button holds the keyboard focus
    // (the dialog's first button); none: Return does nothing here.
    class Button* defaultButton = nullptr;
    // The opaque part of the dialog (its panel, or a backdrop over the whole screen): what lies
    // wholly beneath it cannot be seen, so a board there may stop animating it. Set it before the
    // panel is first enabled; none: the dialog hides nothing.
    RectTransform* hides = nullptr;
    // Canvas units at its edges that still show what lies beneath (rounded corners).
    float hidesInset = 0;

    // Raised when a dialog that hides something opens or closes.
    static Event<> OnCoverChanged;
    // The screen boxes (pixels, origin bottom-left) hidden by the open dialogs, into `out`;
    // whether such a dialog is open (while it pops in it may hide nothing yet).
    static bool HiddenScreenRects(std::vector<Rect>& out);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace UI

// Routes the pointer to the user interface, top-down, and answers "is the pointer over it".
class EventSystem {
public:
    // Whether the pointer (the mouse, or the first touch) is over a raycast target or a modal panel.
    static bool IsPointerOverGameObject();
    static bool IsPointerOverUI(Vector2 screen);
    // The topmost object catching `screen` (a graphic with raycastTarget, or a modal panel).
    static GameObject* Raycast(Vector2 screen);
    // The button a press at `screen` would press, or null.
    static UI::Button* ButtonAt(Vector2 screen);
    // Once per frame after input polling: presses, releases and hover of buttons.
    static void Process();
    static void Reset();

private:
    friend class UI::Button;
    static UI::Button* pressed_;
    static UI::Button* hovered_;
    // Process's raycast, which the board's hover and taps ask for again later in the same frame.
    struct Kept {
        int64_t frame = -1;
        Vector2 at;
        uint64_t version = 0;
        GameObject* hit = nullptr;
    };
    static Kept kept_;
};

// The canvases in drawing order, back to front; the list stays valid until the next call.
const std::vector<Canvas*>& SortedCanvases();

}  // namespace Engine
