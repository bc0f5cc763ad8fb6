#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/AnimationCurve.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace Engine {

class CanvasGroup;
class RectTransform;
class SpriteRenderer;
class TextMesh;

// A small procedural clip: curves over time for properties of the animated object.
// Scale, rotation (degrees) and alpha are absolute; PositionX/Y are offsets from the position the
// object had when its Animator started (anchoredPosition for UI elements, else localPosition).
struct AnimationClip {
    enum class Property { Scale, ScaleX, ScaleY, PositionX, PositionY, Rotation, Alpha };
    struct Track {
        Property property;
        AnimationCurve curve;
    };
    // A named moment inside the clip; raised through Animator::onAnimationEvent.
    struct ClipEvent {
        float time;
        std::string name;
    };

    std::string name;
    float length = 0.3f;  // seconds at speed 1
    bool loop = false;
    std::vector<Track> tracks;
    std::vector<ClipEvent> events;

    // Builder helpers: clip.Add(Property::Scale, AnimationCurve::Linear(0, 1, 0.3f, 0)).
    AnimationClip& Add(Property property, AnimationCurve curve);
    AnimationClip& AddEvent(float time, std::string eventName);
};

// A state machine of clips driven by named bool parameters and triggers, like the usual
// animation controller; speed scales time (0.33 plays at a third of the speed).
//
// Usage:
//   auto* anim = obj->AddComponent<Animator>();
//   anim->AddState("idle", idleClip);                       // the first state is the default
//   anim->AddState("destroy", popClip);
//   anim->AddTransition("Any", "destroy").WhenTrigger("destory");
//   anim->AddTransition("locked", "idle").WhenBool("lock", false);
//   anim->AddTransition("unlock", "idle").AfterClipEnds();  // leaves when its clip has played
//   auto sub = anim->onClipEnd.Subscribe([](const std::string& state) { ... });
//   anim->SetTrigger("destory");
// Parameters need no declaring: an unset bool reads false. A trigger stays set until a
// transition uses it (or ResetTrigger). Transitions are checked on every update in the order
// they were added; "Any" leaves from every state except the target itself. The animator writes
// the properties its clips have tracks for, on every update; others stay untouched.
// State and parameters are kept while the object is hidden.
class Animator : public Component {
public:
    struct Transition {
        std::string from, to;
        std::vector<std::pair<std::string, bool>> bools;
        std::string trigger;
        bool exitTime = false;
        Transition& WhenBool(std::string parameter, bool value);
        Transition& WhenTrigger(std::string trigger);
        Transition& AfterClipEnds();
    };

    float speed = 1;
    // Nothing but this animator writes what its clips write (a gem's scale, turn and alpha): in a
    // state that holds one pose until a parameter changes, it rests instead of writing that pose
    // again every frame.
    bool restsWhenStill = false;
    // What it animates is out of sight (a dialog covers the board). Once nothing can happen in its
    // state but time passing (a loop, or a clip that has ended, with no transition waiting), it
    // does no work; shown again, it catches up the time that passed and shows the pose it would
    // have reached. A parameter set meanwhile wakes it as usual.
    void SetHidden(bool hidden);
    bool IsHidden() const { return hidden_; }
    // Resting in a pose that time does not change.
    bool HoldsStill() const { return IsResting() && state_ && state_->timeless; }
    // Raised with the state's name when a non-looping clip reaches its end.
    Event<const std::string&> onClipEnd;
    // Raised with the event's name when a clip passes one of its ClipEvents.
    Event<const std::string&> onAnimationEvent;

    void AddState(const std::string& name, AnimationClip clip);
    // The same with a clip shared by many animators (every gem of a board plays the same ones).
    void AddState(const std::string& name, std::shared_ptr<const AnimationClip> clip);
    Transition& AddTransition(const std::string& from, const std::string& to);

    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool GetTrigger(const std::string& name) const;

    // Jumps to `state` and plays its clip from the start.
    void Play(const std::string& state);
    const std::string& currentState() const { return current_; }
    bool IsInState(const std::string& state) const { return current_ == state; }
    // Seconds into the current clip (at speed 1) divided by its length.
    float normalizedTime() const;

    void Start() override;
    void Update() override;

private:
    struct State {
        std::shared_ptr<const AnimationClip> clip;  // never null
        const std::string* name = nullptr;  // the key of its entry in states_
        bool timeless = false;              // every track holds one value: no need to know the time
    };
    // A transition with its names looked up once: every animator runs these each frame.
    struct ResolvedTransition {
        const State* from = nullptr;  // null: "Any"
        const State* to = nullptr;    // null: no such state, never taken
        bool* trigger = nullptr;
        std::vector<std::pair<const bool*, bool>> bools;
        bool exitTime = false;
    };
    void Enter(const State& state);
    void Apply();
    // Only time can change something in the current state.
    bool Quiet() const;
    void WakeUp();
    void CaptureRest();
    bool TryTransition();
    void Resolve();
    // The components the clips write to, looked up again only when the object's components change.
    struct Targets {
        uint32_t version = ~0u;
        RectTransform* rect = nullptr;
        SpriteRenderer* sprite = nullptr;
        TextMesh* text = nullptr;
        CanvasGroup* group = nullptr;
    };
    const Targets& FindTargets();

    std::map<std::string, State> states_;  // map nodes stay put, so pointers into it are kept
    std::vector<Transition> transitions_;
    std::vector<ResolvedTransition> resolved_;
    bool resolvedStale_ = true;
    bool settled_ = false;  // the last look found no transition, and nothing it reads has changed
    std::map<std::string, bool> bools_;
    std::map<std::string, bool> triggers_;
    std::string current_;
    const State* state_ = nullptr;
    Targets targets_;
    float time_ = 0;
    double lastUpdateTime_ = 0;  // the frame time of its last Update
    bool catchUp_ = false;       // it has skipped frames: the next Update adds the time since then
    bool hidden_ = false;
    bool ended_ = false;
    bool restCaptured_ = false;
    Vector2 restPosition_;
};

}  // namespace Engine
