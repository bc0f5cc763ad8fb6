/*
 * Plays keyframe clips on an object and moves between them as parameters change. Update advances
 * the clock, raises the events it passed, takes at most one transition and then writes the pose
 * through Apply. Transitions are stored by name and turned into pointers when the list is stale.
 * settled_ spares the scan of transitions until something it reads changes, and it also helps
 * decide when the animator may rest, so a change of parameter clears it and wakes the animator.
 */
#include "platform/core/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SpriteRenderer.h"
#include "platform/core/Time.h"
#include "platform/core/UI.h"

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
    AddState(name, std::make_shared<const AnimationClip>(std::move(clip)));
}

void Animator::AddState(const std::string& name, std::shared_ptr<const AnimationClip> clip) {
    // A null clip becomes an empty one, because the rest of the code dereferences the clip without
    // checking.
    if (!clip) clip = std::make_shared<const AnimationClip>();
    // A name added again keeps its map node and only gets the new clip, so pointers to the state
    // stay valid.
    auto [it, added] = states_.try_emplace(name);
    it->second.clip = std::move(clip);
    it->second.name = &it->first;
    // A clip without tracks counts as timeless too, since all_of is true for an empty range.
    it->second.timeless = std::all_of(it->second.clip->tracks.begin(), it->second.clip->tracks.end(),
                                      [](const AnimationClip::Track& t) { return t.curve.IsConstant(); });
    if (current_.empty()) current_ = name;
    if (current_ == name) state_ = &it->second;
    // Transitions added earlier may name this state, so their pointers must be looked up again.
    resolvedStale_ = true;
    WakeUp();
}

Animator::Transition& Animator::AddTransition(const std::string& from, const std::string& to) {
    transitions_.push_back(Transition{from, to, {}, {}, false});
    resolvedStale_ = true;
    WakeUp();
    // Chain the conditions right away: the next AddTransition may move the vector's elements, and
    // Resolve copies the conditions, so one added after that is not seen until the list goes stale
    // again.
    return transitions_.back();
}

void Animator::Resolve() {
    // An unset parameter reads false, so giving it its entry now changes nothing.
    resolved_.clear();
    resolved_.reserve(transitions_.size());
    for (auto& t : transitions_) {
        ResolvedTransition r;
        if (t.from != "Any") {
            auto it = states_.find(t.from);
            if (it == states_.end()) continue;  // leaves from no state
            r.from = &it->second;
        }
        auto to = states_.find(t.to);
        if (to != states_.end()) r.to = &to->second;
        // Pointers into the parameter maps last because their nodes do not move and no entry is
        // erased here.
        if (!t.trigger.empty()) r.trigger = &triggers_[t.trigger];
        for (auto& [name, value] : t.bools) r.bools.emplace_back(&bools_[name], value);
        r.exitTime = t.exitTime;
        resolved_.push_back(std::move(r));
    }
    resolvedStale_ = false;
}

const Animator::Targets& Animator::FindTargets() {
    if (targets_.version != gameObject()->componentsVersion()) {
        targets_.version = gameObject()->componentsVersion();
        targets_.rect = GetComponent<RectTransform>();
        targets_.sprite = GetComponent<SpriteRenderer>();
        targets_.text = GetComponent<TextMesh>();
        targets_.group = GetComponent<CanvasGroup>();
    }
    return targets_;
}

void Animator::SetBool(const std::string& name, bool value) {
    // A new entry starts as false, so setting an unknown parameter to false returns early below.
    bool& slot = bools_[name];
    // Set to what it holds (gems restate their overflow every frame): no transition can open.
    if (slot == value) return;
    slot = value;
    settled_ = false;
    WakeUp();
}
bool Animator::GetBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}
void Animator::SetTrigger(const std::string& name) {
    triggers_[name] = true;
    settled_ = false;
    WakeUp();
}
void Animator::ResetTrigger(const std::string& name) {
    triggers_[name] = false;
    settled_ = false;
    WakeUp();
}
bool Animator::GetTrigger(const std::string& name) const {
    auto it = triggers_.find(name);
    return it != triggers_.end() && it->second;
}

float Animator::normalizedTime() const {
    if (!state_ || state_->clip->length <= 0) return 1;
    // A loop's time is not wrapped here, so the result can pass 1: 1.25 seconds into a 0.5 second
    // loop gives 2.5.
    return time_ / state_->clip->length;
}

void Animator::Play(const std::string& state) {
    auto it = states_.find(state);
    if (it == states_.end()) return;
    WakeUp();
    Enter(it->second);
    Apply();
}

// Clearing ended_ makes transitions that wait for the clip's end wait for the new clip, and
// clearing settled_ has the transitions out of the new state looked at.
void Animator::Enter(const State& state) {
    current_ = *state.name;
    state_ = &state;
    time_ = 0;
    ended_ = false;
    settled_ = false;
}

// Runs once, before the first pose of Start or Update is written. Position tracks write rest plus
// offset, so a later capture would take the offset for part of the rest position.
void Animator::CaptureRest() {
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

// Events rule out resting because they must be raised on time. A clip that does not loop must have
// ended, since its end is still to be announced and may open a transition.
bool Animator::Quiet() const {
    return state_ && settled_ && !resolvedStale_ && state_->clip->events.empty() && (state_->clip->loop || ended_);
}

void Animator::WakeUp() {
    if (IsResting()) Wake();  // catchUp_ stays: its next Update adds the frames it skipped
}

void Animator::SetHidden(bool hidden) {
    if (hidden_ == hidden) return;
    hidden_ = hidden;
    if (hidden) {
        // If something can still happen, Update goes on and rests by itself once the state is
        // quiet.
        if (Quiet()) {
            Rest();
            catchUp_ = true;
        }
        return;
    }
    if (!IsResting() || (restsWhenStill && state_->timeless)) return;
    // Shown again: the pose it would have now, at once (this frame may be drawn before its turn
    // to update comes, or after it went by).
    Wake();
    // With the last update at 10 s, the clock at 12.5 s and speed 0.5, this adds 1.25 s.
    time_ += static_cast<float>(Time::time - lastUpdateTime_) * speed;
    // catchUp_ is still set, so without moving this mark the next Update would add the same time
    // twice.
    lastUpdateTime_ = Time::time;
    Apply();
}

bool Animator::TryTransition() {
    if (resolvedStale_) {
        Resolve();
        // The earlier result was for the old list, so it no longer counts.
        settled_ = false;
    }
    if (settled_) return false;
    for (auto& t : resolved_) {
        // An "Any" transition is skipped while its target is current, or it would restart that
        // state over and over; a named one may lead back to its own state.
        bool fromMatches = t.from ? t.from == state_ : t.to != state_;
        if (!fromMatches || !t.to) continue;
        if (t.exitTime && !ended_) continue;
        if (t.trigger && !*t.trigger) continue;
        bool ok = true;
        for (auto& [value, wanted] : t.bools) ok = ok && *value == wanted;
        if (!ok) continue;
        // Only the transition taken uses up its trigger; other triggers stay set.
        if (t.trigger) *t.trigger = false;
        Enter(*t.to);
        return true;
    }
    settled_ = true;  // stays so until a parameter, the state or the clip's end changes
    return false;
}

void Animator::Update() {
    CaptureRest();
    if (!state_) return;
    const AnimationClip& clip = *state_->clip;
    float before = time_;
    // After a rest, deltaTime covers just one frame, so the whole gap since the last update is
    // taken from the clock.
    time_ += (catchUp_ ? static_cast<float>(Time::time - lastUpdateTime_) : Time::deltaTime) * speed;
    catchUp_ = false;
    lastUpdateTime_ = Time::time;
    if (clip.loop && clip.length > 0) {
        for (auto& e : clip.events) {
            float a = std::fmod(before, clip.length), b = std::fmod(time_, clip.length);
            // When b is below a, the clip has wrapped. With length 1 and a step from 0.9 to 1.1, a
            // is 0.9 and b is 0.1, so events at 0.95 and 0.05 both count as passed.
            bool passed = b >= a ? (e.time > a && e.time <= b) : (e.time > a || e.time <= b);
            if (passed) onAnimationEvent.Raise(e.name);
        }
    } else {
        for (auto& e : clip.events)
            if (e.time > before && e.time <= time_) onAnimationEvent.Raise(e.name);
        if (!ended_ && time_ >= clip.length) {
            time_ = clip.length;
            ended_ = true;
            settled_ = false;
            // A copy, because a listener may call Play and change current_ while the name is still
            // being handed out.
            std::string state = current_;
            // Writes the final pose first, so listeners find the object as the clip leaves it.
            Apply();
            onClipEnd.Raise(state);
        }
    }
    // One transition per update, as a state is entered it plays from its first frame.
    if (!IsDestroyed()) TryTransition();
    Apply();
    if (Quiet() && (hidden_ || (restsWhenStill && state_->timeless))) {
        Rest();
        catchUp_ = true;
    }
}

void Animator::Apply() {
    if (!state_) return;
    const AnimationClip& clip = *state_->clip;
    // At 5 s a looping clip of length 2 is read at 1, while one that does not loop is held at 2.
    // Constant curves ignore the time, so 0 will do for them.
    float t = state_->timeless                     ? 0
              : clip.loop && clip.length > 0 ? std::fmod(time_, clip.length)
                                              : std::min(time_, clip.length);
    Transform& tr = transform();
    const Targets& targets = FindTargets();
    RectTransform* rt = targets.rect;
    // Tracks are applied in order, so the later of two tracks for one property wins.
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
                if (targets.sprite) targets.sprite->color.a = v;
                if (targets.text) targets.text->color.a = v;
                if (rt) {
                    // targets refers to targets_, so the group stored here is what the next line
                    // reads.
                    if (!targets.group) targets_.group = gameObject()->AddComponent<CanvasGroup>();
                    targets.group->alpha = v;
                }
                break;
        }
    }
}

}  // namespace Engine
