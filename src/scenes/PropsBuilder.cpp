/*
 * Builds the props of a gem mode: the catalogue of kinds, the actions that carry them out, the
 * pictures they show and the buttons that pick them. BuildGemModeProps ties this together: shared
 * visuals first, then the actions on the manager's object, then buttons, sounds and the state
 * dump, which take pointers to what was made before. The short effects are prefabs, functions that
 * build an object when one is wanted, with small components that release or align its children in
 * Start. Effects are measured in cells, so they scale with the board.
 */
#include "scenes/PropsBuilder.h"

#include <array>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>

#include "classic/GlimmerManager.h"
#include "content/ArtKit.h"
#include "content/AssetDatabase.h"
#include "platform/core/Animator.h"
#include "platform/core/ParticleSystem.h"
#include "platform/core/Prefab.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/core/StateDump.h"
#include "platform/core/UIWidgets.h"
#include "props/ActionButtonSingleUI.h"
#include "props/ChangePropsAction.h"
#include "props/GemBombPropsAction.h"
#include "props/GemFlashPropsAction.h"
#include "props/GemFrozenPropsAction.h"
#include "props/GemReorderPropsAction.h"
#include "props/HammerPropsAction.h"
#include "props/PalleteSelectionUI.h"
#include "props/PropsActionManager.h"
#include "props/PropsEffects.h"
#include "props/PropsHints.h"
#include "props/PropsRepository.h"
#include "props/PropsSounds.h"
#include "scenes/GemModeScene.h"
#include "scenes/Widgets.h"

namespace Corvane {

namespace {

using namespace Engine;
using Clip = AnimationClip;
using P = AnimationClip::Property;

// The layers around it are derived from this number: frost at 28, falling flakes at 29, effect
// pictures at 30 and particle sparks at 31.
constexpr int kEffectsOrder = 30;  // in front of the gems

// Lays the active children of its object side by side, centred, `spacing` apart, and sizes the
// object to hold them (the palette's strip).
class HorizontalRow : public Component {
public:
    // Children are placed by this width and not by their own size, so it has to match the palette
    // entries, which are 48 wide.
    float itemWidth = 48;
    float spacing = 8;
    float padding = 12;
    void Update() override {
        // The row is laid out anew on each update, so entries that are added, hidden or destroyed
        // are taken into account without any call from the owner.
        std::vector<RectTransform*> items;
        for (Transform* child : transform().children())
            if (child->gameObject()->activeSelf() && !child->gameObject()->IsDestroyed())
                if (auto* rect = child->gameObject()->GetComponent<RectTransform>()) items.push_back(rect);
        const float n = static_cast<float>(items.size());
        // Five entries take 5 * 48 + 4 * 8 = 272 units, and the strip becomes 296 wide with its
        // padding. The lower bound of 0 keeps an empty row from getting a negative gap; its strip
        // is then just 24 wide.
        const float width = n * itemWidth + std::max(0.f, n - 1) * spacing;
        if (auto* own = GetComponent<RectTransform>()) own->sizeDelta.x = width + 2 * padding;
        // Positions are the entries' centres, so the first one lies half an entry inside the left
        // end. In the row of five that is -136 + 24 = -112, followed by -56, 0, 56 and 112.
        float x = -width / 2 + itemWidth / 2;
        for (RectTransform* rect : items) {
            rect->anchoredPosition = {x, 0};
            x += itemWidth + spacing;
        }
    }
};

// Effects keep their sparks alive after the effect itself is destroyed: on its first frame it
// hands its children named "Sparks" to the scene root, where they remove themselves when done.
class ReleaseSparks : public Component {
public:
    void Start() override {
        // The matches are collected before any is moved, because giving a child a new parent
        // changes the list this loop walks through.
        std::vector<Transform*> sparks;
        for (Transform* child : transform().children())
            if (child->gameObject()->name == "Sparks") sparks.push_back(child);
        for (Transform* s : sparks) s->SetParent(nullptr, true);
    }
};

// Keeps the flash's two bolts over the board: the one across is centred on the board's middle
// column, the one down on its middle row, whatever cell the flash fired on.
class AlignBeamsToBoard : public Component {
public:
    // In world coordinates, as it is compared with the children's world positions.
    Vector2 boardCentre;
    // This waits for Start because the prefab builds the burst without knowing which cell it will
    // fire on. With the board's middle at (0, -1) and a shot at (2, 1), the bolt across goes to
    // (0, 1) and the bolt down to (2, -1). Other children stay on the cell.
    void Start() override {
        for (Transform* child : transform().children()) {
            Vector3 p = child->position();
            if (child->gameObject()->name == "BeamAcross") p.x = boardCentre.x;
            if (child->gameObject()->name == "BeamDown") p.y = boardCentre.y;
            child->SetPosition(p);
        }
    }
};

// The "props" section of --state: one entry per button in bar order.
class PropsStateDump : public Component, public IStateWriter {
public:
    std::vector<ActionButtonSingleUI*> buttons;
    // Each button must be non-null and have its propsSO set, as BuildPropButton leaves it. The
    // stock and the selection are asked for at the time of the dump, not stored.
    void WriteState(nlohmann::json& root) const override {
        nlohmann::json list = nlohmann::json::array();
        for (ActionButtonSingleUI* b : buttons)
            list.push_back({{"name", b->propsSO->propsName}, {"stock", b->GetCount()}, {"selected", b->IsActionSelected()}});
        root["props"] = list;
    }
};

// Gives an object its picture in the common effects layer. The size is in world units, which is
// why callers multiply by the cell; a caller that needs another layer changes the sorting order on
// the returned sprite.
SpriteRenderer* EffectSprite(GameObject* o, const std::string& picture, Vector2 size, Color color = Color::White()) {
    auto* sprite = o->AddComponent<SpriteRenderer>();
    sprite->sprite = ArtKit::Get(picture);
    sprite->size = size;
    sprite->color = color;
    sprite->sortingOrder = kEffectsOrder;
    return sprite;
}

// A one-shot clip that plays as soon as the object starts.
void PlayOnce(GameObject* o, Clip clip) {
    auto* animator = o->AddComponent<Animator>();
    animator->AddState(clip.name, std::move(clip));
}

// Adds a single burst of particles as a child. The name "Sparks" matters, since ReleaseSparks
// looks for it. The last three numbers are upper limits: a speed of 6 cells spreads from 2.4 to 6,
// a size of 0.4 from 0.2 to 0.4, and a lifetime of 0.9 s from 0.54 to 0.9.
void AddSparks(GameObject* parent, const std::string& picture, Color color, int count, float speed, float size, float lifetime) {
    auto* sparks = GameObject::Create("Sparks", &parent->transform);
    auto* ps = sparks->AddComponent<ParticleSystem>();
    ps->sprite = ArtKit::Get(picture);
    ps->startColor = color;
    ps->burstCount = count;
    ps->startSpeedMin = speed * 0.4f;
    ps->startSpeedMax = speed;
    ps->startSizeMin = size * 0.5f;
    ps->startSizeMax = size;
    ps->startLifetimeMin = lifetime * 0.6f;
    ps->startLifetimeMax = lifetime;
    ps->gravity = 2;
    // Simulated in the world, the flying particles do not depend on where their object is moved
    // afterwards.
    ps->simulationSpace = ParticleSystem::SimulationSpace::World;
    ps->sortingOrder = kEffectsOrder + 1;
}

// The hammer: swung from the lower right of the struck cell, its head landing on the gem.
GameObject* BuildHammerVisual(float cell) {
    auto* root = GameObject::Create("HammerVisual");
    auto* swing = GameObject::Create("Swing", &root->transform);
    // "Swing" is the pivot the hammer turns around, and the picture hangs off it towards the upper
    // left. At angle 0 the two offsets add up to half a cell right of and half a cell below the
    // struck cell, which puts the upper left part of the large picture over the gem.
    swing->transform.localPosition = {1.25f * cell, -1.35f * cell, 0};
    auto* picture = GameObject::Create("Hammer", &swing->transform);
    picture->transform.localPosition = {-0.75f * cell, 0.85f * cell, 0};
    EffectSprite(picture, "hammer", {2.5f * cell, 2.5f * cell})->flipX = true;
    auto* animator = swing->AddComponent<Animator>();
    // At rest the hammer is held back at -60 degrees; the hit starts from -40, winds up to -78 and
    // comes back to 0.
    animator->AddState("idle", Clip{"idle", 0.1f, false, {{P::Rotation, AnimationCurve::Linear(0, -60, 0.1f, -60)}}, {}});
    // Wind up, slam at 0.45 s (the gem goes at 0.5 s), a small bounce, then rest on the cell.
    animator->AddState("hit", Clip{"hit", 0.7f, false,
                                   {{P::Rotation, AnimationCurve({{0, -40}, {0.3f, -78}, {0.45f, 6}, {0.52f, -6}, {0.6f, 0}, {0.7f, 0}})},
                                    {P::Scale, AnimationCurve({{0, 0.9f}, {0.3f, 1.05f}, {0.45f, 1}, {0.7f, 1}})}},
                                   {}});
    // The trigger works from any state, and the end of the clip leads back to "idle", so the same
    // hammer serves one blow after another.
    animator->AddTransition("Any", "hit").WhenTrigger("hit");
    animator->AddTransition("hit", "idle").AfterClipEnds();
    root->AddComponentWith<HammerVisual>([&](HammerVisual& v) { v.animator = animator; });
    return root;
}

// Builds the bomb's blast, a picture 3.6 cells wide that is gone quickly, with a ring and sparks
// that last longer. The cell size is captured by value because the inner function runs after this
// one has returned.
Prefab BombVisual(float cell) {
    return Prefab{[cell] {
        auto* o = GameObject::Create("BombExplosion");
        o->transform.localPosition.z = -0.04f;
        EffectSprite(o, "explosion", {3.6f * cell, 3.6f * cell});
        PlayOnce(o, Clip{"boom", 0.2f, false,
                         {{P::Scale, AnimationCurve({{0, 0.6f}, {0.08f, 1.1f}, {0.2f, 1.2f}})},
                          {P::Alpha, AnimationCurve({{0, 1}, {0.14f, 1}, {0.2f, 0.4f}})}},
                         {}});
        // The shock ring and the sparks outlive the blast while the square is cleared.
        auto* ring = GameObject::Create("Sparks", &o->transform);
        // The ring is no particle system but bears the name "Sparks", so ReleaseSparks moves it to
        // the scene root too and it survives the blast's removal.
        EffectSprite(ring, "highlight_ring", {3 * cell, 3 * cell}, Color::Hex(0xFFB347));
        PlayOnce(ring, Clip{"shock", 0.6f, false,
                            {{P::Scale, AnimationCurve({{0, 0.5f}, {0.6f, 1.6f}})},
                             {P::Alpha, AnimationCurve({{0, 1}, {0.6f, 0}})}},
                            {}});
        // Once released the ring has no parent to take it away, so it is given its own end, timed
        // to the 0.6 s of its clip.
        Destroy(ring, 0.6f);
        AddSparks(o, "particle_dot", Color::Hex(0xFF9A2E), 48, 6 * cell, 0.4f * cell, 0.9f);
        o->AddComponent<ReleaseSparks>();
        return o;
    }};
}

// The flash: two bolts of light across the whole board through the tapped cell.
Prefab FlashVisual(float cell, int width, int height, Vector2 boardCentre) {
    return Prefab{[=] {
        auto* o = GameObject::Create("FlashBurst");
        o->transform.localPosition.z = -0.04f;
        const Color light{1, 0.96f, 0.7f, 1};
        // The bolts are as long as the board: with 8 columns, the one across measures 8 cells from
        // end to end.
        const float across = static_cast<float>(width) * cell, down = static_cast<float>(height) * cell;
        for (bool isAcross : {true, false}) {
            // AlignBeamsToBoard finds the bolts by these two names, so they have to be changed in
            // both places.
            auto* beam = GameObject::Create(isAcross ? "BeamAcross" : "BeamDown", &o->transform);
            EffectSprite(beam, "white", isAcross ? Vector2{across, 0.8f * cell} : Vector2{0.8f * cell, down}, light);
            // Only the thickness is animated, so the bolt keeps its full length. It is 0.8 cells
            // thick at scale 1, swells to 0.96 cells at 0.1 s and then thins out to 0.08.
            const P thin = isAcross ? P::ScaleY : P::ScaleX;
            PlayOnce(beam, Clip{"bolt", 0.5f, false,
                                {{thin, AnimationCurve({{0, 0.2f}, {0.1f, 1.2f}, {0.5f, 0.1f}})},
                                 {P::Alpha, AnimationCurve({{0, 0.2f}, {0.06f, 0.95f}, {0.5f, 0}})}},
                                {}});
        }
        // The star stays on the tapped cell and marks where the two bolts cross, as the alignment
        // leaves it alone.
        auto* core = GameObject::Create("Core", &o->transform);
        EffectSprite(core, "particle_star", {3 * cell, 3 * cell}, light);
        PlayOnce(core, Clip{"core", 0.5f, false,
                            {{P::Scale, AnimationCurve({{0, 0.2f}, {0.15f, 1.3f}, {0.5f, 0.4f}})},
                             {P::Rotation, AnimationCurve::Linear(0, 0, 0.5f, 90)},
                             {P::Alpha, AnimationCurve({{0, 1}, {0.3f, 1}, {0.5f, 0}})}},
                            {}});
        AddSparks(o, "particle_star", light, 24, 6 * cell, 0.4f * cell, 0.7f);
        o->AddComponent<ReleaseSparks>();
        o->AddComponentWith<AlignBeamsToBoard>([&](AlignBeamsToBoard& a) { a.boardCentre = boardCentre; });
        return o;
    }};
}

// Builds the burst of ice on a frozen cell. The picture grows from 0.4 to 1.2 times its size,
// about 2.2 cells across, in 0.2 s; the snow sparks live up to 0.9 s and so need releasing from
// it.
Prefab FrozenVisual(float cell) {
    return Prefab{[cell] {
        auto* o = GameObject::Create("FrozenBurst");
        o->transform.localPosition.z = -0.04f;
        EffectSprite(o, "ice_burst", {1.8f * cell, 1.8f * cell});
        PlayOnce(o, Clip{"freeze", 0.2f, false, {{P::Scale, AnimationCurve({{0, 0.4f}, {0.2f, 1.2f}})}}, {}});
        AddSparks(o, "particle_snow", Color::Hex(0xCFF4FF), 18, 4 * cell, 0.4f * cell, 0.9f);
        o->AddComponent<ReleaseSparks>();
        return o;
    }};
}

// A swirl over the reorder's window while the gems glide.
Prefab ReorderVisual(float cell) {
    return Prefab{[cell] {
        auto* o = GameObject::Create("ReorderSwirl");
        o->transform.localPosition.z = -0.04f;
        EffectSprite(o, "icon_reorder", {2.5f * cell, 2.5f * cell}, {1, 1, 1, 0.9f});
        // The swirl makes one and a half turns in 0.6 s and grows to 1.6 times 2.5 cells, 4 cells
        // across, while it fades out.
        PlayOnce(o, Clip{"swirl", 0.6f, false,
                         {{P::Rotation, AnimationCurve::Linear(0, 0, 0.6f, -540)},
                          {P::Scale, AnimationCurve({{0, 0.4f}, {0.25f, 1.2f}, {0.6f, 1.6f}})},
                          {P::Alpha, AnimationCurve({{0, 1}, {0.35f, 0.8f}, {0.6f, 0}})}},
                         {}});
        AddSparks(o, "particle_star", Color::Hex(0x7FF0D0), 30, 7 * cell, 0.35f * cell, 0.7f);
        o->AddComponent<ReleaseSparks>();
        return o;
    }};
}

GameObject* BuildSnow(const GemBoardFrame& board, int width, int height) {
    const float cell = board.layout.cellSize;
    // One extra cell in each direction gives a margin of half a cell all around, so the frost
    // reaches over the board's edge.
    const Vector2 area{static_cast<float>(width) * cell + cell, static_cast<float>(height) * cell + cell};
    auto* snow = GameObject::Create("FrozenSnow");
    snow->transform.localPosition = {0, board.layout.yOffset, -0.05f};
    auto* frostObject = GameObject::Create("Frost", &snow->transform);
    auto* frost = EffectSprite(frostObject, "white", area, Color::Hex(0xBFE9FF));
    // The frost is put below the common effects layer and one step below the flakes, so the snow
    // falls in front of it and the bursts stay on top.
    frost->sortingOrder = kEffectsOrder - 2;
    snow->AddComponentWith<SnowFall>([&](SnowFall& s) {
        s.frost = frost;
        s.flake = ArtKit::Get("particle_snow");
        s.area = area;
        s.flakeSize = 0.5f * cell;
        s.frostAlpha = 0.3f;
        s.sortingOrder = kEffectsOrder - 1;
    });
    // The snow is built once and kept switched off; the frozen action gets this object, and its
    // duration is set later, when that action exists.
    snow->SetActive(false);
    return snow;
}

// Builds the strip of gem colours for the change prop, over a dimmed backdrop that closes off the
// rest of the screen. The selection component gets the parts and a template from which to make the
// entries.
PalleteSelectionUI* BuildPalette(GameObject* canvas) {
    auto* root = UI::Filler(canvas, "PalleteSelection");
    auto* backdrop = UI::Filler(root, "PalleteBackdrop");
    auto* dim = UI::Panel(backdrop, {0.02f, 0.02f, 0.08f, 0.35f});
    auto* backdropButton = UI::AddButton(backdrop, dim);
    backdropButton->pressedScale = 1;
    // The width of 300 is only a start, since HorizontalRow sets it from the number of entries.
    // The height of 68 stays and leaves 10 units above and below an entry.
    auto* strip = Widgets::Box(root, "PalleteStrip", {0.5f, 0}, {0, 400}, {300, 68});
    Widgets::Picture(strip, "panel", true)->raycastTarget = true;  // a tap between entries is not a cancel
    strip->AddComponent<HorizontalRow>();
    return root->AddComponentWith<PalleteSelectionUI>([&](PalleteSelectionUI& u) {
        u.background = backdropButton;
        u.palleteSelectionButtonContaienr = strip;
        u.palleteRect = strip->GetComponent<RectTransform>();
        u.palleteYOffset = 44;  // the strip's centre this far above the cell: the cell stays in view
        u.palleteSelectionButtonUITemplate = Prefab{[] {
            // An entry is built without a parent, so whoever uses the template has to put it into
            // the strip, where HorizontalRow then places it.
            auto* entry = Widgets::Box(nullptr, "PalleteEntry", {0.5f, 0.5f}, {0, 0}, {48, 48});
            Widgets::KitButton(entry, "panel_inset", true);
            auto* gem = Widgets::Box(entry, "Gem", {0.5f, 0.5f}, {0, 0}, {40, 40});
            Widgets::Picture(gem, "gem_palette")->preserveAspect = true;
            return entry;
        }};
    });
}

struct PropLook {
    const char* propsName;
    const char* icon;
};
// The order here is the order of the catalogue and of the buttons. BuildGemModeProps reads this
// table and PropsCatalog() with the same index, so a row added here gets its kind and its button,
// but its action must be written separately.
constexpr PropLook kLooks[] = {{"hammer", "icon_hammer"}, {"change", "icon_colour_change"}, {"bomb", "icon_bomb"},
                               {"flash", "icon_flash"},   {"frozen", "icon_frozen"},        {"reorder", "icon_reorder"}};

// Builds one round button with its ring, icon, stock badge and ad mark, and hands all the changing
// parts to ActionButtonSingleUI. `kind` is kept as a pointer, so it must stay alive as long as the
// button, which entries of the catalogue do.
ActionButtonSingleUI* BuildPropButton(GameObject* row, const PropsSO* kind, const char* icon, float x,
                                      PropsActionManager* manager) {
    constexpr float kSize = 54;
    auto* root = Widgets::Box(row, "PropsButton_" + kind->propsName, {0.5f, 0.5f}, {x, 0}, {kSize, kSize});
    auto* button = Widgets::KitButton(root, "button_round_purple", false);

    // The highlight ring breathes while the prop is selected.
    auto* ring = Widgets::Box(root, "Selected", {0.5f, 0.5f}, {0, 0}, {kSize + 12, kSize + 12});
    Widgets::Picture(ring, "highlight_ring");
    auto* animator = ring->AddComponent<Animator>();
    // At rest the ring is still there, only fully transparent, so selecting a prop needs no object
    // to be switched on.
    animator->AddState("rest", Clip{"rest", 0.1f, false, {{P::Alpha, AnimationCurve::Linear(0, 0, 0.1f, 0)}}, {}});
    // The loop starts and ends with the same alpha and scale, so the breathing runs on without a
    // jump every 0.8 s.
    animator->AddState("selected", Clip{"selected", 0.8f, true,
                                        {{P::Alpha, AnimationCurve({{0, 1}, {0.4f, 0.65f}, {0.8f, 1}})},
                                         {P::Scale, AnimationCurve({{0, 1}, {0.4f, 1.07f}, {0.8f, 1}})}},
                                        {}});
    animator->AddTransition("rest", "selected").WhenBool("selected", true);
    animator->AddTransition("selected", "rest").WhenBool("selected", false);

    auto* glyph = Widgets::Box(root, "Icon", {0.5f, 0.5f}, {0, 2}, {38, 38});
    Widgets::Picture(glyph, icon)->preserveAspect = true;

    // The stock badge and, in its place when empty, the ad mark.
    auto* badge = Widgets::Box(root, "Badge", {1, 1}, {-4, -4}, {24, 24});
    Widgets::Picture(badge, "badge");
    auto* count = Widgets::Label(badge, "Count", "0", 14, Color::White());
    count->rectTransform()->Stretch(2, 0, 2, 0);
    count->bestFit = true;  // two digits shrink to fit the badge
    count->minFontSize = 9;
    // The ad mark has the same corner and offset as the badge and is built after it, so it covers
    // the badge if both are active.
    auto* adObject = Widgets::Box(root, "AdMark", {1, 1}, {-4, -4}, {26, 26});
    auto* ad = Widgets::Picture(adObject, "button_round_green");
    auto* adGlyph = Widgets::Box(adObject, "AdGlyph", {0.5f, 0.5f}, {0, 1}, {15, 15});
    Widgets::Picture(adGlyph, "icon_ad");

    return root->AddComponentWith<ActionButtonSingleUI>([&](ActionButtonSingleUI& b) {
        b.actionButton = button;
        b.animator = animator;
        b.adImage = ad;
        b.badgeObject = badge;
        b.countText = count;
        b.propsSO = kind;
        b.propsActionManager = manager;
    });
}

}  // namespace

// The kinds are built on the first call and then live until the program ends. The list points into
// that fixed array, so each call gives the same addresses, and a kind can be kept or compared by
// pointer.
const std::vector<const PropsSO*>& PropsCatalog() {
    static const std::array<PropsSO, std::size(kLooks)> kinds = [] {
        std::array<PropsSO, std::size(kLooks)> out;
        for (size_t i = 0; i < out.size(); ++i) out[i].propsName = kLooks[i].propsName;
        return out;
    }();
    static const std::vector<const PropsSO*> list = [] {
        std::vector<const PropsSO*> out;
        for (const PropsSO& kind : kinds) out.push_back(&kind);
        return out;
    }();
    return list;
}

// The name must match exactly, as in "hammer"; an unknown name gives null.
const PropsSO* FindPropsSO(const std::string& propsName) {
    for (const PropsSO* kind : PropsCatalog())
        if (kind->propsName == propsName) return kind;
    return nullptr;
}

// Equips a gem mode with its props and returns the pieces the caller may need. Without a
// GlimmerManager in the options the mode has no colour change: the palette, the action and the
// button for it are all left out.
GemModeProps BuildGemModeProps(GemModeParts& parts, const GemBoardFrame& board, int width, int height,
                               const GemModePropsOptions& options) {
    GemModeProps props;
    PropsActionManager* manager = parts.propsActionManager;
    GameObject* holder = manager->gameObject();
    const AssetDatabase& assets = AssetDatabase::Instance();
    const float cell = board.layout.cellSize;

    // The hammer, the snow and the palette are made before the actions because the actions store
    // pointers to them.
    GameObject* hammerVisual = BuildHammerVisual(cell);
    props.snow = BuildSnow(board, width, height);
    if (options.glimmerManager) props.palette = BuildPalette(parts.dialogCanvas);

    props.hammer = holder->AddComponentWith<HammerPropsAction>([&](HammerPropsAction& p) {
        p.propsSO = FindPropsSO("hammer");
        p.hammerVisualObject = hammerVisual;
    });
    if (options.glimmerManager)
        props.change = holder->AddComponentWith<ChangePropsAction>([&](ChangePropsAction& p) {
            p.propsSO = FindPropsSO("change");
            // The pointer is copied into the function below, which fetches the gem list anew
            // whenever it is called. The GlimmerManager therefore has to outlive this action.
            // Inside this block the name hides the props manager of the outer function.
            GlimmerManager* manager = options.glimmerManager;
            p.availableGemSOList = [manager] { return manager->GetAvaliableGemSOList(); };
            p.palleteSelectionUI = props.palette;
            p.palleteGemSO = assets.FindGem("gem_palette");
        });
    props.bomb = holder->AddComponentWith<GemBombPropsAction>([&](GemBombPropsAction& p) {
        p.propsSO = FindPropsSO("bomb");
        p.gemSO = assets.FindGem("gem_bomb");
        p.BombVisualTemplate = BombVisual(cell);
    });
    props.flash = holder->AddComponentWith<GemFlashPropsAction>([&](GemFlashPropsAction& p) {
        p.propsSO = FindPropsSO("flash");
        p.flashGroupSO = assets.FindFlashGroup("flash");
        // The board is centred on x 0 and shifted only vertically, the same middle that BuildSnow
        // uses for the frost.
        p.flashVisualTemplate = FlashVisual(cell, width, height, {0, board.layout.yOffset});
    });
    props.frozen = holder->AddComponentWith<GemFrozenPropsAction>([&](GemFrozenPropsAction& p) {
        p.propsSO = FindPropsSO("frozen");
        p.gemSO = assets.FindGem("gem_frozen");
        p.fronzenVisualTemplate = FrozenVisual(cell);
        p.snowParticleObject = props.snow;
    });
    props.reorder = holder->AddComponentWith<GemReorderPropsAction>([&](GemReorderPropsAction& p) {
        p.propsSO = FindPropsSO("reorder");
        p.gemSO = assets.FindGem("gem_exchange");
        p.reorderVisualTemplate = ReorderVisual(cell);
    });
    // The snow takes its length from the action so that both last equally long. This has to come
    // after the frozen action is added, as its frozenTime is read here.
    if (auto* snow = props.snow->GetComponent<SnowFall>()) snow->duration = props.frozen->frozenTime;

    // A button per prop of the mode across the row, centred.
    std::vector<size_t> offered;
    // Holds catalogue indices, not names. Without the colour change it becomes 0, 2, 3, 4, 5, so
    // later props move up and leave no gap in the row.
    for (size_t i = 0; i < PropsCatalog().size(); ++i)
        if (props.change || PropsCatalog()[i]->propsName != "change") offered.push_back(i);
    GameObject* row = parts.propButtonRow->gameObject();
    const float rowWidth = parts.propButtonRow->sizeDelta.x;
    // The row is cut into equal parts with a button in the middle of each. At a width of 360, six
    // props get a step of 60 and stand at -150, -90 and so on up to 150; five get a step of 72 and
    // start at -144.
    const float step = rowWidth / static_cast<float>(offered.size());
    for (size_t slot = 0; slot < offered.size(); ++slot) {
        // `slot` says where the button stands and `i` which prop it is. They differ after a
        // skipped entry, and using `slot` for the icon would then pair a prop with its neighbour's
        // picture.
        const size_t i = offered[slot];
        const float x = -rowWidth / 2 + step * (static_cast<float>(slot) + 0.5f);
        props.buttons.push_back(BuildPropButton(row, PropsCatalog()[i], kLooks[i].icon, x, manager));
    }

    parts.audio->AddComponentWith<PropsSounds>([&](PropsSounds& s) {
        s.hammer = props.hammer;
        s.bomb = props.bomb;
        s.flash = props.flash;
        s.frozen = props.frozen;
        s.reorder = props.reorder;
    });
    // The dump receives the list of buttons as it is now, so it has to be created after the loop
    // that fills it.
    GameObject::Create("PropsState")->AddComponentWith<PropsStateDump>([&](PropsStateDump& d) { d.buttons = props.buttons; });
    return props;
}

// Adds the line of text that explains the selected prop and otherwise shows the idle text. `y` is
// measured from the middle of the HUD canvas, and the returned component follows the props
// manager.
PropsHintUI* AddPropsHintLine(GemModeParts& parts, float y, const std::string& idleText) {
    auto* box = Widgets::Box(parts.hudCanvas, "Hint", {0.5f, 0.5f}, {0, y}, {350, 26});
    auto* text = Widgets::Label(box, "HintLabel", idleText, 15, Engine::Color::Hex(0xB9B3E6, 0.8f),
                                Engine::TextAnchor::MiddleCenter, false);
    // One line: a prop's longer words shrink a little rather than break.
    text->wrap = false;
    text->bestFit = true;
    text->minFontSize = 11;
    return box->AddComponentWith<PropsHintUI>([&](PropsHintUI& h) {
        h.propsActionManager = parts.propsActionManager;
        h.text = text;
        h.idleText = idleText;
        // The idle colour is read back from the label, so it is written down once and the hint can
        // return to exactly that colour after an explanation.
        h.idleColor = text->color;
        h.explainColor = Engine::Color::Hex(0xFFF3C4);
    });
}

}  // namespace Corvane
