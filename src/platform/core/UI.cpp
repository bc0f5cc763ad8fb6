/*
 * Places interface boxes on their canvases and turns the pointer into hover, press and click on
 * buttons. Layout runs downwards: a canvas gives the first frame and ChildFrame derives each
 * child's frame from its parent's, both for single queries and for raycasts. A raycast walks a
 * flattened copy of the canvas's objects, rebuilt when the World's hierarchyVersion changes.
 * EventSystem::Process needs this frame's input already polled; it casts at the pointer, keeps the
 * hit for later questions in the same frame, and updates the buttons. EventSystem and the buttons
 * share the pressed and hovered state, so a button that is disabled withdraws itself from both.
 */
#include "platform/core/UI.h"

#include <algorithm>

#include "platform/core/Input.h"
#include "platform/core/ResetRegistry.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/UILayout.h"
#include "platform/core/World.h"

namespace Engine {

namespace {
// Only the registration done by the initialiser matters; nothing reads the constant, hence
// maybe_unused.
[[maybe_unused]] const bool kUIResetRegistered = ResetRegistry::Add("EventSystem", [] {
    EventSystem::Reset();
    Screen::Reset();
});
}  // namespace

// ---- canvas ----

float Canvas::scaleFactor() const {
    // With the default reference, a 1000 x 1624 screen gives sx 2.67 and sy 2, so the factor is 2
    // and size() is 500 x 812. The max with 1 keeps a zero reference resolution from dividing by
    // zero.
    float sx = Screen::width / std::max(1.f, referenceResolution.x);
    float sy = Screen::height / std::max(1.f, referenceResolution.y);
    // The floor keeps the factor above zero even for an empty screen, because size() and
    // ScreenToCanvasPoint divide by it.
    return std::max(1e-4f, std::min(sx, sy));
}

Vector2 Canvas::size() const {
    float s = scaleFactor();
    return {Screen::width / s, Screen::height / s};
}

Vector2 Canvas::ScreenToCanvasPoint(Vector2 screen) const { return screen / scaleFactor(); }
Vector2 Canvas::CanvasToScreenPoint(Vector2 canvas) const { return canvas * scaleFactor(); }

// ---- layout ----

namespace {
// A child's frame, with the child's RectTransform (or none) already looked up.
UIFrame ChildFrame(const UIFrame& parent, const GameObject& o, const RectTransform* rt) {
    const Rect& local = parent.local;
    const Vector2 origin = parent.origin, scale = parent.scale;
    UIFrame f;
    Vector3 ls = o.transform.localScale;
    if (rt) {
        Vector2 pmin{local.x, local.y};
        Vector2 span{local.width, local.height};
        // In a 375 x 812 parent box at 0,0, anchors and pivot at (0.5, 0.3) with sizeDelta 240 x
        // 64 put both anchor points at (187.5, 243.6). The size is then 240 x 64 and the local box
        // starts at (-120, -19.2).
        Vector2 amin{pmin.x + rt->anchorMin.x * span.x, pmin.y + rt->anchorMin.y * span.y};
        Vector2 amax{pmin.x + rt->anchorMax.x * span.x, pmin.y + rt->anchorMax.y * span.y};
        Vector2 size{amax.x - amin.x + rt->sizeDelta.x, amax.y - amin.y + rt->sizeDelta.y};
        Vector2 pivotPos{Lerp(amin.x, amax.x, rt->pivot.x) + rt->anchoredPosition.x,
                         Lerp(amin.y, amax.y, rt->pivot.y) + rt->anchoredPosition.y};
        // Only the parent's scale moves the origin. The element's own localScale enters through
        // f.scale below, so it grows or shrinks the box about its pivot and leaves the pivot where
        // it is.
        f.origin = {origin.x + scale.x * pivotPos.x, origin.y + scale.y * pivotPos.y};
        f.local = {-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y};
    } else {
        Vector2 p = o.transform.localPosition.xy();
        f.origin = {origin.x + scale.x * p.x, origin.y + scale.y * p.y};
        // The origin moves by p and the box by -p, so at localScale 1 the box covers exactly the
        // parent's, and any other scale works about the shifted origin.
        f.local = {local.x - p.x, local.y - p.y, local.width, local.height};
    }
    f.scale = {scale.x * ls.x, scale.y * ls.y};
    return f;
}
}  // namespace

UIFrame UIFrame::Child(const GameObject& o) const { return ChildFrame(*this, o, o.GetComponent<RectTransform>()); }

Rect UIFrame::CanvasRect() const {
    // A negative scale puts x0 to the right of x1, so the corners are sorted below and the width
    // and height stay positive.
    float x0 = origin.x + scale.x * local.x, x1 = origin.x + scale.x * (local.x + local.width);
    float y0 = origin.y + scale.y * local.y, y1 = origin.y + scale.y * (local.y + local.height);
    return {std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)};
}

UIFrame UIFrame::ForCanvas(const Canvas* canvas) {
    UIFrame f;
    // Without a canvas, layout falls back to a box of the default reference size, at scale 1.
    Vector2 size = canvas ? canvas->size() : Vector2{375, 812};
    f.local = {0, 0, size.x, size.y};
    return f;
}

// Climbs to the nearest object with a Canvas, then applies Child on the way back down. Nothing is
// cached, so each call costs one step per ancestor.
UIFrame UIFrame::Of(const GameObject& o) {
    if (auto* c = o.GetComponent<Canvas>()) return ForCanvas(c);
    Transform* parent = o.transform.parent();
    if (!parent) return ForCanvas(nullptr).Child(o);
    return Of(*parent->gameObject()).Child(o);
}

void RectTransform::SetAnchor(Vector2 anchor) {
    // Because the pivot follows the anchor, anchoredPosition then measures between matching
    // points: with {1, 1} it runs from the parent's top-right corner to the element's own.
    anchorMin = anchorMax = pivot = anchor;
}

RectTransform* RectTransform::Place(Vector2 anchor, Vector2 position, Vector2 size) {
    SetAnchor(anchor);
    anchoredPosition = position;
    sizeDelta = size;
    return this;
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    // Stretch(10, 20, 30, 40) in a 375 x 812 box gives sizeDelta (-40, -60) and anchoredPosition
    // (-10, -10): the element is 335 x 752 and spans x 10 to 345 and y 20 to 772.
    sizeDelta = {-(left + right), -(bottom + top)};
    anchoredPosition = {(left - right) / 2, (bottom - top) / 2};
}

Rect RectTransform::rect() const { return UIFrame::Of(*gameObject()).local; }

Rect RectTransform::CanvasRect() const { return UIFrame::Of(*gameObject()).CanvasRect(); }

Rect RectTransform::ScreenRect() const {
    Canvas* c = canvas();
    float s = c ? c->scaleFactor() : 1.f;
    Rect r = CanvasRect();
    return {r.x * s, r.y * s, r.width * s, r.height * s};
}

Rect RectTransform::WindowRect() const {
    Rect r = ScreenRect();
    // Flips y: on a screen 812 high, a box at y 100 with height 50 has its top edge at 662 from
    // the top.
    return {r.x, Screen::height - (r.y + r.height), r.width, r.height};
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const { return ScreenRect().Contains(screen); }

Canvas* RectTransform::canvas() const { return gameObject()->GetComponentInParent<Canvas>(); }

const std::vector<Canvas*>& SortedCanvases() {
    // Kept between calls: the input, the raycasts and the renderer ask several times a frame,
    // and the order changes only when a root canvas or its render mode or sorting order does.
    struct Key {
        Canvas* canvas;
        RenderMode mode;
        int order;
        bool operator==(const Key&) const = default;
    };
    static std::vector<Canvas*> all, sorted;
    static std::vector<Key> roots, lastRoots;
    World::Instance().FindObjectsOfType(all);
    roots.clear();
    for (Canvas* c : all) {
        if (!c->enabled()) continue;
        Transform* p = c->transform().parent();
        if (p && p->gameObject()->GetComponentInParent<Canvas>()) continue;  // drawn with its parent canvas
        roots.push_back({c, c->renderMode, c->sortingOrder});
    }
    // The keys hold everything the sort reads, so equal keys in equal order mean the earlier
    // result still holds.
    if (roots == lastRoots) return sorted;
    lastRoots = roots;
    sorted.clear();
    for (const Key& k : roots) sorted.push_back(k.canvas);
    // Camera canvases first, then overlays, each by sorting order; ties keep creation order.
    std::stable_sort(sorted.begin(), sorted.end(), [](Canvas* a, Canvas* b) {
        bool ao = a->renderMode == RenderMode::ScreenSpaceOverlay, bo = b->renderMode == RenderMode::ScreenSpaceOverlay;
        // Render mode outranks the number: a camera canvas with order 5 still comes before an
        // overlay with order -1.
        if (ao != bo) return !ao;
        return a->sortingOrder < b->sortingOrder;
    });
    return sorted;
}

namespace UI {

// ---- button ----

void Button::Awake() {
    // A graphic assigned before Awake is kept. If there is none on the object either, the pointer
    // stays null and ApplyFeedback does nothing.
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Button::AddListener(std::function<void()> callback) { listeners_.push_back(onClick.Subscribe(std::move(callback))); }

// Drops only the subscriptions made through AddListener; one held by other code stays with its
// holder.
void Button::RemoveAllListeners() { listeners_.clear(); }

bool Button::IsInteractable() const {
    if (!interactable || !isActiveAndEnabled()) return false;
    // The walk starts at the button's own object, and a single enabled group with interactable off
    // is enough to block it, however high up it sits.
    for (Transform* t = &transform(); t; t = t->parent())
        if (auto* g = t->gameObject()->GetComponent<CanvasGroup>(); g && g->enabled() && !g->interactable) return false;
    return true;
}

bool Button::Press() {
    // No raycast is made here, so whatever covers the button plays no part.
    if (!IsInteractable()) return false;
    onClick.Raise();
    return true;
}

// Reapplied every update because interactable, the colours and the sprites are plain fields: a
// write to them shows without any notification.
void Button::Update() { ApplyFeedback(); }

void Button::OnDisable() {
    pressed_ = hovered_ = false;
    // With the shared pointers cleared, a release that arrives later finds no pressed button and
    // raises no click.
    if (EventSystem::pressed_ == this) EventSystem::pressed_ = nullptr;
    if (EventSystem::hovered_ == this) EventSystem::hovered_ = nullptr;
    ApplyFeedback();
}

// Disabled wins over pressed, and pressed over hovered. Only the button's own interactable flag is
// read, so a CanvasGroup that blocks clicks does not change the look.
void Button::ApplyFeedback() {
    if (!targetGraphic) return;
    if (transition == Transition::SpriteSwap) {
        auto* image = dynamic_cast<Image*>(targetGraphic);
        // Stays empty in the normal state, which clears the override and brings back the image's
        // own sprite.
        SpriteRef swap;
        if (!interactable)
            swap = spriteState.disabledSprite;
        else if (pressed_)
            swap = spriteState.pressedSprite;
        else if (hovered_)
            swap = spriteState.highlightedSprite;
        if (image) image->overrideSprite = swap;
        // Sprite swapping leaves the tint white, except for a disabled button without a disabled
        // sprite, which would otherwise look the same as an enabled one.
        targetGraphic->tint = !interactable && !spriteState.disabledSprite ? colors.disabledColor : Color::White();
        return;
    }
    if (!interactable)
        targetGraphic->tint = colors.disabledColor;
    else if (pressed_)
        targetGraphic->tint = colors.pressedColor;
    else if (hovered_)
        targetGraphic->tint = colors.highlightedColor;
    else
        targetGraphic->tint = colors.normalColor;
}

Event<> ModalPanel::OnCoverChanged;

bool ModalPanel::HiddenScreenRects(std::vector<Rect>& out) {
    out.clear();
    bool open = false;
    static std::vector<ModalPanel*> panels;
    World::Instance().FindObjectsOfType(panels);
    for (ModalPanel* m : panels) {
        if (!m->hides || !m->isActiveAndEnabled()) continue;
        // Set before the activity test below, so the result can be true while `out` is empty.
        open = true;
        if (m->hides->gameObject()->activeInHierarchy()) {
            Rect r = m->hides->ScreenRect();
            Canvas* c = m->hides->canvas();
            // The inset is in canvas units and the box in pixels: an inset of 12 at scale factor 2
            // takes 24 pixels off each side, so a box 200 wide becomes 152.
            const float inset = m->hidesInset * (c ? c->scaleFactor() : 1.f);
            r = {r.x + inset, r.y + inset, r.width - 2 * inset, r.height - 2 * inset};
            if (r.width > 0 && r.height > 0) out.push_back(r);
        }
    }
    return open;
}

void ModalPanel::OnEnable() {
    if (hides) OnCoverChanged.Raise();
}

void ModalPanel::OnDisable() {
    if (hides) OnCoverChanged.Raise();
}

}  // namespace UI

// ---- event system ----

UI::Button* EventSystem::pressed_ = nullptr;
// The button whose own hovered_ flag Process last set, remembered so that the flag can be cleared
// once the pointer moves on.
UI::Button* EventSystem::hovered_ = nullptr;
EventSystem::Kept EventSystem::kept_;

namespace {

// One canvas's interface in the order a raycast meets it, kept while the hierarchy stands
// (objects, their activity and components, sibling order): a frame's raycast then only places
// the boxes, which may move every frame, and looks at them.
struct RayNode {
    const GameObject* object;
    const RectTransform* rect;  // null: placed by its transform
    int parent;                 // its parent's node; -1 for the canvas
    uint32_t firstGraphic, graphicCount;
    bool modal;
};
struct RayTree {
    const Canvas* canvas = nullptr;
    std::vector<RayNode> nodes;  // a node before its subtree, children in order
    std::vector<const UI::Graphic*> graphics;  // active ones; raycastTarget is read at each ray
    std::vector<UIFrame> frames;
};
struct RayTrees {
    uint64_t version = ~uint64_t{0};
    std::vector<RayTree> trees;
};
RayTrees& TheRayTrees() {
    static RayTrees trees;
    return trees;
}

// Appends the object and then its subtree. An inactive object, or one whose CanvasGroup lets rays
// through, is left out together with everything below it.
void AddRayNodes(RayTree& tree, const GameObject* o, int parent) {
    if (!o->activeInHierarchy() || o->IsDestroyed()) return;
    if (auto* g = o->GetComponent<CanvasGroup>(); g && g->enabled() && !g->blocksRaycasts) return;
    // firstGraphic is read before this object's graphics are appended, so they form one run: with
    // 5 already stored and 2 on this object, the run is 5 and 6.
    RayNode node{o, o->GetComponent<RectTransform>(), parent, static_cast<uint32_t>(tree.graphics.size()), 0, false};
    auto* modal = o->GetComponent<UI::ModalPanel>();
    node.modal = modal && modal->isActiveAndEnabled();
    for (auto& c : o->components())
        if (const UI::Graphic* g = c->AsGraphic(); g && g->isActiveAndEnabled()) tree.graphics.push_back(g);
    node.graphicCount = static_cast<uint32_t>(tree.graphics.size()) - node.firstGraphic;
    // A parent gets its index before its children are added, so a node's parent index is always
    // smaller than its own.
    const int self = static_cast<int>(tree.nodes.size());
    tree.nodes.push_back(node);
    for (Transform* child : o->transform.children()) AddRayNodes(tree, child->gameObject(), self);
}

RayTree& RayTreeOf(const Canvas* canvas) {
    RayTrees& all = TheRayTrees();
    if (all.version != World::Instance().hierarchyVersion()) {
        all.version = World::Instance().hierarchyVersion();
        // The trees are only marked unused; their vectors keep their memory for the next rebuild.
        for (RayTree& t : all.trees) t.canvas = nullptr;
    }
    RayTree* free = nullptr;
    for (RayTree& t : all.trees) {
        if (t.canvas == canvas) return t;
        if (!t.canvas && !free) free = &t;
    }
    // emplace_back may move the trees, so a reference returned by an earlier call must not be held
    // across this one.
    if (!free) free = &all.trees.emplace_back();
    free->canvas = canvas;
    free->nodes.clear();
    free->graphics.clear();
    AddRayNodes(*free, canvas->gameObject(), -1);
    return *free;
}

// The topmost object of the canvas at `canvasPoint`: children before their parent, the last
// child first (the reverse of the nodes' order).
const GameObject* RaycastCanvas(const Canvas* canvas, Vector2 canvasPoint) {
    RayTree& tree = RayTreeOf(canvas);
    const size_t n = tree.nodes.size();
    tree.frames.resize(n);
    // Going forwards, the parent's frame is ready before a child needs it. Frames are recomputed
    // at each ray because boxes can move without a change to the hierarchy.
    for (size_t i = 0; i < n; ++i) {
        const RayNode& node = tree.nodes[i];
        tree.frames[i] = node.parent < 0 ? UIFrame::ForCanvas(canvas)
                                         : ChildFrame(tree.frames[static_cast<size_t>(node.parent)], *node.object, node.rect);
    }
    for (size_t i = n; i-- > 0;) {
        const RayNode& node = tree.nodes[i];
        // Reached only after the panel's own children and everything drawn above it have missed.
        // It is returned wherever the point lies, which also ends the search through the canvases
        // behind.
        if (node.modal) return node.object;
        if (node.graphicCount == 0 || !tree.frames[i].CanvasRect().Contains(canvasPoint)) continue;
        for (uint32_t g = 0; g < node.graphicCount; ++g)
            if (tree.graphics[node.firstGraphic + g]->raycastTarget) return node.object;
    }
    return nullptr;
}

}  // namespace

GameObject* EventSystem::Raycast(Vector2 screen) {
    const std::vector<Canvas*>& canvases = SortedCanvases();
    // The list runs back to front, so it is walked in reverse and the frontmost canvas gets the
    // first chance.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas* c = *it;
        if (const GameObject* hit = RaycastCanvas(c, c->ScreenToCanvasPoint(screen))) return const_cast<GameObject*>(hit);
    }
    return nullptr;
}

bool EventSystem::IsPointerOverUI(Vector2 screen) { return Raycast(screen) != nullptr; }

bool EventSystem::IsPointerOverGameObject() {
    // A touch takes precedence over the mouse, as in Process, so both ask about the same point.
    Vector2 p = Input::touchCount() > 0 ? Input::GetTouch(0).position : Input::mousePosition().xy();
    // The interface has not changed since this frame's Process looked there: its answer stands.
    if (kept_.frame == Time::frameCount && kept_.at == p && kept_.version == World::Instance().hierarchyVersion())
        return kept_.hit != nullptr;
    return IsPointerOverUI(p);
}

namespace {
UI::Button* ButtonOf(GameObject* hit) {
    if (!hit || hit->GetComponent<UI::ModalPanel>()) return nullptr;
    // The hit is often a child such as an icon, so the button is looked for up the hierarchy. If
    // the button found cannot be used the result is null, and the search does not go on to one
    // further up.
    UI::Button* b = hit->GetComponentInParent<UI::Button>();
    return b && b->IsInteractable() ? b : nullptr;
}
}  // namespace

UI::Button* EventSystem::ButtonAt(Vector2 screen) { return ButtonOf(Raycast(screen)); }

void EventSystem::Process() {
    bool touch = Input::touchCount() > 0;
    Vector2 pos;
    bool down, up, cancel = false;
    if (touch) {
        Touch t = Input::GetTouch(0);
        pos = t.position;
        down = t.phase == TouchPhase::Began;
        // A cancelled touch also counts as a release, so the button loses its pressed look, but
        // `cancel` holds back the click.
        up = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        cancel = t.phase == TouchPhase::Canceled;
    } else {
        pos = Input::mousePosition().xy();
        down = Input::GetMouseButtonDown(0);
        up = Input::GetMouseButtonUp(0);
    }

    // One raycast serves the hover, the press and the release of this frame.
    kept_ = {};
    // Casts on first use only. The cleared frame number is -1, so the first call casts and later
    // ones reuse the hit; a frame with a finger merely held down casts no ray here.
    auto hitHere = [&]() -> GameObject* {
        if (kept_.frame != Time::frameCount) kept_ = {Time::frameCount, pos, World::Instance().hierarchyVersion(), Raycast(pos)};
        return kept_.hit;
    };
    // Touches have no hover, so a button highlighted by the mouse loses its highlight once a touch
    // is present.
    UI::Button* hover = touch || !Input::mouseSeen() ? nullptr : ButtonOf(hitHere());
    if (hover != hovered_) {
        if (hovered_) {
            hovered_->hovered_ = false;
            hovered_->ApplyFeedback();
        }
        hovered_ = hover;
        if (hovered_) {
            hovered_->hovered_ = true;
            hovered_->ApplyFeedback();
        }
    }
    if (down) {
        // Only the flag is cleared on a button still held from before; its next Update restores
        // the look.
        if (pressed_) pressed_->pressed_ = false;
        pressed_ = ButtonOf(hitHere());
        if (pressed_) {
            pressed_->pressed_ = true;
            pressed_->ApplyFeedback();
        }
    }
    // Tested after the press, so a mouse press and release reported in the same frame still make a
    // click.
    if (up && pressed_) {
        // The shared pointer is emptied before any callback runs, so a callback that disables the
        // button or resets the event system meets no half-finished press. The button is not used
        // again after Raise.
        UI::Button* b = std::exchange(pressed_, nullptr);
        b->pressed_ = false;
        b->ApplyFeedback();
        // The release must land on the button that was pressed: sliding off and letting go
        // cancels, while sliding back first still clicks.
        if (!cancel && ButtonOf(hitHere()) == b) {
            b->onClick.Raise();
            kept_ = {};  // the click may have changed the screen
        }
    }
}

void EventSystem::Reset() {
    pressed_ = nullptr;
    hovered_ = nullptr;
    kept_ = {};
    // Drops the cached object pointers, so the next raycast builds its tree anew.
    TheRayTrees() = {};
}

}  // namespace Engine
