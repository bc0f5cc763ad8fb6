/*
 * Plays clips as a small state machine and writes their curve values onto the object's transform,
 * colours and canvas group. Update advances the clock, raises the events it passed, takes at most
 * one transition and then writes the pose through Apply. Position tracks are offsets from a rest
 * position that is captured once. A trigger stays set until a transition consumes it or
 * ResetTrigger clears it.
 */
#include "platform/Animator.h"

#include <cmath>

#include "platform/SpriteRenderer.h"
#include "platform/Time.h"
#include "platform/UI.h"

namespace Engine {

AnimationClip& AnimationClip::Add(Property property, AnimationCurve curve) {
    tracks.push_back({property, std::move(curve)});
    return *this;
}

AnimationClip& AnimationClip::AddEvent(float time, std::string eventName) {
    events.push_back({time, std::move(eventName)});
    return *this;
}

Animator::Transition& Animator::Transition::WhenBool(std::string parameter, bool value) {
    bools.emplace_back(std::move(parameter), value);
    return *this;
}
Animator::Transition& Animator::Transition::WhenTrigger(std::string t) {
    trigger = std::move(t);
    return *this;
}
Animator::Transition& Animator::Transition::AfterClipEnds() {
    exitTime = true;
    return *this;
}

void Animator::AddState(const std::string& name, AnimationClip clip) {
    // Adding a name again replaces its clip but keeps its single place in the order. The first
    // state added becomes the current one.
    if (!states_.count(name)) order_.push_back(name);
    states_[name] = State{std::move(clip)};
    if (current_.empty()) current_ = name;
}

// TryTransition takes the first match, so the order of these calls is the priority.
Animator::Transition& Animator::AddTransition(const std::string& from, const std::string& to) {
    transitions_.push_back(Transition{from, to, {}, {}, false});
    return transitions_.back();
}

void Animator::SetBool(const std::string& name, bool value) { bools_[name] = value; }
bool Animator::GetBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}
void Animator::SetTrigger(const std::string& name) { triggers_[name] = true; }
void Animator::ResetTrigger(const std::string& name) { triggers_[name] = false; }
bool Animator::GetTrigger(const std::string& name) const {
    auto it = triggers_.find(name);
    return it != triggers_.end() && it->second;
}

float Animator::normalizedTime() const {
    auto it = states_.find(current_);
    // A missing state or a clip without length counts as finished.
    if (it == states_.end() || it->second.clip.length <= 0) return 1;
    // The clock of a looping clip is not wrapped, so this can pass 1: time 5 in a clip of length 2
    // gives 2.5.
    return time_ / it->second.clip.length;
}

void Animator::Play(const std::string& state) {
    if (!states_.count(state)) return;
    Enter(state);
    Apply();
}

void Animator::Enter(const std::string& state) {
    current_ = state;
    time_ = 0;
    ended_ = false;
}

void Animator::CaptureRest() {
    // Reading the position again later would take an animated position for the rest, and the
    // offsets would pile up.
    if (restCaptured_) return;
    restCaptured_ = true;
    if (auto* rt = GetComponent<RectTransform>())
        restPosition_ = rt->anchoredPosition;
    else
        restPosition_ = transform().localPosition.xy();
}

void Animator::Start() {
    CaptureRest();
    Apply();
}

bool Animator::TryTransition() {
    for (auto& t : transitions_) {
        // "Any" leaves out the target itself, otherwise a bool that stays true would restart the
        // state on every update.
        bool fromMatches = t.from == current_ || (t.from == "Any" && t.to != current_);
        if (!fromMatches || !states_.count(t.to)) continue;
        // A looping clip with a positive length never sets ended_, so such a transition does not
        // fire from it.
        if (t.exitTime && !ended_) continue;
        if (!t.trigger.empty() && !GetTrigger(t.trigger)) continue;
        bool ok = true;
        for (auto& [name, value] : t.bools) ok = ok && GetBool(name) == value;
        if (!ok) continue;
        // Consumed only when the transition is taken; a trigger whose bools do not match yet stays
        // set for a later update.
        if (!t.trigger.empty()) triggers_[t.trigger] = false;
        Enter(t.to);
        return true;
    }
    return false;
}

void Animator::Update() {
    CaptureRest();
    auto it = states_.find(current_);
    if (it == states_.end()) return;
    const AnimationClip& clip = it->second.clip;
    float before = time_;
    time_ += Time::deltaTime * speed;
    if (clip.loop && clip.length > 0) {
        for (auto& e : clip.events) {
            // Both times are wrapped into the clip. With length 1, going from 0.9 to 1.1 gives a =
            // 0.9 and b = 0.1, so events after 0.9 or up to 0.1 have passed.
            float a = std::fmod(before, clip.length), b = std::fmod(time_, clip.length);
            bool passed = b >= a ? (e.time > a && e.time <= b) : (e.time > a || e.time <= b);
            if (passed) onAnimationEvent.Raise(e.name);
        }
    } else {
        for (auto& e : clip.events)
            if (e.time > before && e.time <= time_) onAnimationEvent.Raise(e.name);
        if (!ended_ && time_ >= clip.length) {
            time_ = clip.length;
            ended_ = true;
            // Copied because a listener may change the current state. The last frame is applied
            // first, so listeners find the object in its final pose.
            std::string state = current_;
            Apply();
            onClipEnd.Raise(state);
        }
    }
    // One transition per update, as a state is entered it plays from its first frame.
    if (!IsDestroyed()) TryTransition();
    Apply();
}

void Animator::Apply() {
    auto it = states_.find(current_);
    if (it == states_.end()) return;
    const AnimationClip& clip = it->second.clip;
    // A looping clip wraps its time; any other holds its last frame.
    float t = clip.loop && clip.length > 0 ? std::fmod(time_, clip.length) : std::min(time_, clip.length);
    Transform& tr = transform();
    auto* rt = GetComponent<RectTransform>();
    for (auto& track : clip.tracks) {
        float v = track.curve.Evaluate(t);
        using P = AnimationClip::Property;
        switch (track.property) {
            case P::Scale: tr.localScale = {v, v, tr.localScale.z}; break;
            case P::ScaleX: tr.localScale.x = v; break;
            case P::ScaleY: tr.localScale.y = v; break;
            case P::Rotation: tr.localRotation = v; break;
            case P::PositionX:
                if (rt) rt->anchoredPosition.x = restPosition_.x + v;
                else tr.localPosition.x = restPosition_.x + v;
                break;
            case P::PositionY:
                if (rt) rt->anchoredPosition.y = restPosition_.y + v;
                else tr.localPosition.y = restPosition_.y + v;
                break;
            case P::Alpha:
                if (auto* s = GetComponent<SpriteRenderer>()) s->color.a = v;
                if (auto* m = GetComponent<TextMesh>()) m->color.a = v;
                if (rt) {
                    // The group is added on demand because its alpha fades the whole subtree, not
                    // just this object.
                    auto* group = GetComponent<CanvasGroup>();
                    if (!group) group = gameObject()->AddComponent<CanvasGroup>();
                    group->alpha = v;
                }
                break;
        }
    }
}

}  // namespace Engine
