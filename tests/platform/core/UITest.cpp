/*
 * Checks layout, pointer handling and button feedback on a canvas of 375 by 812 units, and the
 * camera's conversion between screen and world. Most tests place buttons at known canvas points,
 * feed mouse or touch input, step a frame, and read the result. Clicks arrive as button names in
 * the fixture's shared clicks list, so its order and length show which buttons fired. Input takes
 * effect when the world steps, so checks on pressed state or colour follow a Step.
 */
#include <gtest/gtest.h>

#include "platform/core/Camera.h"
#include "platform/core/Screen.h"
#include "platform/core/UI.h"
#include "support/PresentationFixture.h"

using namespace Engine;

namespace {

class UITest : public Testing::PresentationFixture {
protected:
    GameObject* canvas = nullptr;

    void SetUp() override {
        PresentationFixture::SetUp();
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
    }

    // A 100 x 50 button centred at canvas point (x, y).
    UI::Button* MakeButton(const std::string& name, Vector2 at, GameObject* parent = nullptr) {
        // The base class name is needed here: this method hides the inherited one, and a plain
        // call would come back to itself without end.
        return PresentationFixture::MakeButton(name, at, parent ? parent : canvas);
    }
    // Stretched over its whole parent, the panel covers every point of the canvas, including
    // places with nothing else on them.
    GameObject* MakeModal() {
        auto* o = GameObject::Create("Dialog", &canvas->transform);
        o->AddComponent<RectTransform>()->Stretch();
        o->AddComponent<UI::ModalPanel>();
        return o;
    }
};

TEST_F(UITest, LayoutFollowsAnchorsPivotAndParentScale) {
    auto* panel = GameObject::Create("Panel", &canvas->transform);
    auto* prt = panel->AddComponent<RectTransform>();
    prt->SetAnchor({0.5f, 0.5f});
    prt->sizeDelta = {200, 100};
    auto* child = GameObject::Create("Child", &panel->transform);
    auto* crt = child->AddComponent<RectTransform>();
    // The margins come off the 200 by 100 parent: 200 - 10 - 30 leaves a width of 160 and 100 - 20
    // - 40 a height of 40.
    crt->Stretch(10, 20, 30, 40);

    Rect p = prt->CanvasRect();
    // Centred on the canvas: (375 - 200) / 2 is 87.5, and (812 - 100) / 2 is 356.
    EXPECT_FLOAT_EQ(p.x, 87.5f);
    EXPECT_FLOAT_EQ(p.y, 356);
    Rect c = crt->CanvasRect();
    EXPECT_FLOAT_EQ(c.x, 97.5f);
    EXPECT_FLOAT_EQ(c.y, 376);
    EXPECT_FLOAT_EQ(c.width, 160);
    EXPECT_FLOAT_EQ(c.height, 40);

    panel->transform.localScale = {0.5f, 0.5f, 1};  // scales about the pivot, children too
    c = crt->CanvasRect();
    EXPECT_FLOAT_EQ(c.width, 80);
    // The panel's centre stays at 187.5, its half width shrinks from 100 to 50, and the left
    // margin of 10 shrinks to 5.
    EXPECT_FLOAT_EQ(c.x, 187.5f - 50 + 5);

    // A screen twice the design width keeps the height: the canvas grows wider, not larger.
    Screen::width = 1500;
    Screen::height = 1624;
    auto* cv = canvas->GetComponent<Canvas>();
    // The scale follows the height, 1624 / 812 = 2, and the width in canvas units is then 1500 / 2
    // = 750.
    EXPECT_FLOAT_EQ(cv->scaleFactor(), 2);
    EXPECT_FLOAT_EQ(cv->size().x, 750);
    EXPECT_FLOAT_EQ(cv->size().y, 812);
    Rect w = prt->WindowRect();  // window pixels, origin top-left
    panel->transform.localScale = Vector3::one();
    w = prt->WindowRect();
    // In window pixels the centre lies at 750, and half of the 200 unit panel is 200 pixels at
    // scale 2.
    EXPECT_FLOAT_EQ(w.x, 750 - 200);
    EXPECT_FLOAT_EQ(w.y, 812 - 100);
    EXPECT_FLOAT_EQ(w.width, 400);
}

TEST_F(UITest, PressOverButtonIsOverUIAndEmptyCanvasIsNot) {
    MakeButton("Play", {100, 100});
    auto* label = GameObject::Create("Caption", &canvas->transform);
    label->AddComponent<RectTransform>()->Stretch();
    label->AddComponent<UI::Text>()->text = "over everything, but texts let the pointer through";
    // The label covers the whole canvas and was added after the button, so a text that caught the
    // pointer would make the empty spots below count as covered.
    Step();
    EXPECT_TRUE(EventSystem::IsPointerOverUI({100, 100}));
    // The button reaches from 50 to 150 across and from 75 to 125 in height, so this point is just
    // inside and 151 is just outside.
    EXPECT_TRUE(EventSystem::IsPointerOverUI({149, 124}));
    EXPECT_FALSE(EventSystem::IsPointerOverUI({300, 600}));
    EXPECT_FALSE(EventSystem::IsPointerOverUI({151, 100}));

    MouseDown({100, 100});
    Step();
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
    MouseDown({300, 600});
    Step();
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
}

TEST_F(UITest, ClickNeedsPressAndReleaseOverTheSameButton) {
    auto* play = MakeButton("Play", {100, 100});
    MakeButton("Quit", {100, 300});
    Click({100, 100});
    EXPECT_EQ(clicks, std::vector<std::string>{"Play"});

    clicks.clear();
    MouseDown({100, 100});
    Step();
    EXPECT_TRUE(play->IsPressed());
    MouseUp({100, 300});  // dragged off onto another button
    Step();
    EXPECT_TRUE(clicks.empty());
    EXPECT_FALSE(play->IsPressed());

    play->interactable = false;
    Click({100, 100});
    EXPECT_TRUE(clicks.empty());
    // Pressing from code obeys the same switch as the pointer and reports the refusal.
    EXPECT_FALSE(play->Press());
    play->interactable = true;
    play->gameObject()->SetActive(false);
    Click({100, 100});
    EXPECT_TRUE(clicks.empty());
}

TEST_F(UITest, ModalDialogBlocksEverythingBeneathButNotItsOwnButtons) {
    MakeButton("Play", {100, 100});
    GameObject* dialog = MakeModal();
    MakeButton("Ok", {200, 400}, dialog);
    Step();
    EXPECT_TRUE(EventSystem::IsPointerOverUI({300, 700}));  // empty canvas is covered too
    // The dialog is a later sibling than Play and lies over it, so the raycast stops there instead
    // of finding the button beneath.
    EXPECT_EQ(EventSystem::ButtonAt({100, 100}), nullptr);
    Click({100, 100});
    Click({200, 400});
    EXPECT_EQ(clicks, std::vector<std::string>{"Ok"});

    // A modal on a lower canvas does not block a higher one.
    auto* top = GameObject::Create("TopCanvas");
    // The higher sorting order puts this canvas above the dialog's, so its button is reached
    // first.
    top->AddComponent<Canvas>()->sortingOrder = 5;
    MakeButton("Pause", {300, 700}, top);
    Click({300, 700});
    EXPECT_EQ(clicks.back(), "Pause");

    dialog->SetActive(false);
    Click({100, 100});
    EXPECT_EQ(clicks.back(), "Play");
    EXPECT_FALSE(EventSystem::IsPointerOverUI({300, 600}));
}

TEST_F(UITest, RaycastsFollowMovedBoxesSiblingOrderAndSwitchedOffTargets) {
    // What a raycast keeps between frames must not hide what changed without a new object.
    UI::Button* low = MakeButton("Low", {100, 100});
    // Low covers 50 to 150 across and High 70 to 170, so the point at 110 lies in both and sibling
    // order decides.
    UI::Button* high = MakeButton("High", {120, 100});
    Step();
    EXPECT_EQ(EventSystem::ButtonAt({110, 100}), high);  // the later sibling lies on top
    high->transform().SetAsFirstSibling();
    EXPECT_EQ(EventSystem::ButtonAt({110, 100}), low);
    // Low moves to height 300 and leaves High alone at the old spot.
    low->GetComponent<RectTransform>()->anchoredPosition.y += 200;
    EXPECT_EQ(EventSystem::ButtonAt({110, 100}), high);
    EXPECT_EQ(EventSystem::ButtonAt({110, 300}), low);
    // At half size Low covers only 75 to 125 across, so 140 now misses it and 110 still hits.
    low->transform().localScale = {0.5f, 0.5f, 1};
    EXPECT_EQ(EventSystem::ButtonAt({140, 300}), nullptr);
    EXPECT_EQ(EventSystem::ButtonAt({110, 300}), low);
    // The image is what receives the pointer, so switching off its target hides the button from
    // raycasts although it is still drawn at that place.
    low->GetComponent<UI::Image>()->raycastTarget = false;
    EXPECT_EQ(EventSystem::ButtonAt({110, 300}), nullptr);
}

TEST_F(UITest, FeedbackFollowsHoverPressAndDisabledState) {
    auto* tinted = MakeButton("Tinted", {100, 100});
    auto* swapped = MakeButton("Swapped", {100, 300});
    auto pressedLook = std::make_shared<Sprite>();
    swapped->transition = UI::Button::Transition::SpriteSwap;
    swapped->spriteState.pressedSprite = pressedLook;
    auto* tintedImage = tinted->GetComponent<UI::Image>();
    auto* swappedImage = swapped->GetComponent<UI::Image>();

    Queue([] { Input::SetMousePosition({100, 100}); });
    Step();
    EXPECT_TRUE(tinted->IsHighlighted());
    EXPECT_EQ(tintedImage->tint, tinted->colors.highlightedColor);
    MouseDown({100, 100});
    Step();
    EXPECT_EQ(tintedImage->tint, tinted->colors.pressedColor);
    MouseUp({100, 100});
    Step();
    // The pointer is still over the button after the release, so it goes back to the highlighted
    // colour and not the normal one.
    EXPECT_EQ(tintedImage->tint, tinted->colors.highlightedColor);
    Queue([] { Input::SetMousePosition({300, 700}); });
    Step();
    EXPECT_EQ(tintedImage->tint, tinted->colors.normalColor);
    tinted->interactable = false;
    Step();
    EXPECT_EQ(tintedImage->tint, tinted->colors.disabledColor);

    MouseDown({100, 300});
    Step();
    EXPECT_EQ(swappedImage->overrideSprite, pressedLook);
    // A sprite-swap button shows the press by its picture alone, so the tint stays white.
    EXPECT_EQ(swappedImage->tint, Color::White());
    MouseUp({100, 300});
    Step();
    // Clearing the override brings the image's own sprite back.
    EXPECT_EQ(swappedImage->overrideSprite, nullptr);
}

TEST_F(UITest, TouchesClickLikeTheMouseAndACancelledTouchDoesNot) {
    MakeButton("Play", {100, 100});
    Queue([] { Input::FeedTouch(1, TouchPhase::Began, {100, 100}); });
    Step();
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
    // The finger lifts two units away from where it landed, still within the button, so this
    // counts as a click.
    Queue([] { Input::FeedTouch(1, TouchPhase::Ended, {102, 98}); });
    Step();
    EXPECT_EQ(clicks, std::vector<std::string>{"Play"});
    Step();
    EXPECT_EQ(Input::touchCount(), 0);  // an ended finger is gone the next frame

    Queue([] { Input::FeedTouch(2, TouchPhase::Began, {100, 100}); });
    Step();
    Queue([] { Input::FeedTouch(2, TouchPhase::Canceled, {100, 100}); });
    Step();
    // The cancelled finger was over the button at both ends, so only its phase keeps the count at
    // 1.
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(UITest, ButtonDestroyedWhileHeldIsForgotten) {
    auto* play = MakeButton("Play", {100, 100});
    MouseDown({100, 100});
    Step();
    // The button is destroyed between press and release, while the event system still has it as
    // the pressed one.
    Destroy(play->gameObject());
    Step();
    MouseUp({100, 100});
    Step();  // must not touch the destroyed button
    EXPECT_TRUE(clicks.empty());
}

TEST_F(UITest, CameraConvertsBetweenScreenAndWorld) {
    auto* cam = GameObject::Create("Main Camera");
    cam->transform.localPosition = {1, 2, -10};
    // The size is half the visible height: 8.12 units over 812 pixels gives 100 pixels per unit.
    cam->AddComponent<Camera>()->orthographicSize = 4.06f;  // 100 pixels per unit on 812 pixels
    Camera* main = Camera::main();
    ASSERT_NE(main, nullptr);
    // The middle of the screen maps to the camera's own position, (1, 2).
    Vector3 w = main->ScreenToWorldPoint({187.5f, 406, 0});
    EXPECT_NEAR(w.x, 1, 1e-4);
    EXPECT_NEAR(w.y, 2, 1e-4);
    // 100 pixels to the right adds one unit to x, and 200 pixels down takes two from y, giving (2,
    // 0).
    w = main->ScreenToWorldPoint({287.5f, 206, 0});
    EXPECT_NEAR(w.x, 2, 1e-4);
    EXPECT_NEAR(w.y, 0, 1e-4);
    Vector3 s = main->WorldToScreenPoint({2, 0, 0});
    EXPECT_NEAR(s.x, 287.5f, 1e-3);
    EXPECT_NEAR(s.y, 206, 1e-3);
    // An inactive camera is not offered as the main one, so callers have to expect null.
    cam->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
