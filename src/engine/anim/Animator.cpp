/*
 * Runs a clip on the object by moving a clock, sampling the curves at the new time and then firing
 * the events that were passed. Play, Start and a matching trigger all end in Enter, which replaces
 * the clip, state name, speed and clock together. Event handlers and clipEnded subscribers may
 * play another clip or destroy this component, so the code holds the clip by shared_ptr and tests
 * a Ref to itself before touching members again.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/io/Log.h"

namespace engine {

Animator& Animator::AddClip(std::shared_ptr<AnimationClip> clip) {
    if (clip) clips_.push_back(std::move(clip));
    return *this;
}

Animator& Animator::AddState(std::string name, std::string clipName, float stateSpeed, std::string next) {
    states_.push_back({std::move(name), std::move(clipName), stateSpeed, std::move(next)});
    return *this;
}

Animator& Animator::AddTrigger(std::string trigger, std::string fromState, std::string toState) {
    transitions_.push_back({std::move(trigger), std::move(fromState), std::move(toState)});
    return *this;
}

std::shared_ptr<AnimationClip> Animator::GetClip(const std::string& name) const {
    for (const auto& c : clips_)
        if (c->name() == name) return c;
    return nullptr;
}

// The pointer goes into states_, so a later AddState may invalidate it; use it before any handler
// can run. With duplicate names the first one added wins.
const Animator::State* Animator::FindState(const std::string& name) const {
    for (const auto& s : states_)
        if (s.name == name) return &s;
    return nullptr;
}

bool Animator::HasState(const std::string& name) const {
    return FindState(name) != nullptr;
}

// The static empty string lets this return a reference even when no clip has been entered.
const std::string& Animator::CurrentClip() const {
    static const std::string none;
    return current_ ? current_->name() : none;
}

bool Animator::IsPlaying(const std::string& name) const {
    return playing_ && (stateName_ == name || (current_ && current_->name() == name));
}

float Animator::normalizedTime() const {
    if (!current_ || current_->length() <= 0) return playing_ ? 0.0f : 1.0f;
    return time_sec_ / current_->length();
}

bool Animator::Play(const std::string& name, int, float normalizedTime) {
    // Set even when the name turns out to be unknown, so an early Play call keeps Start from
    // launching the default state.
    started_ = true;
    if (const State* s = FindState(name)) {
        auto clip = GetClip(s->clip);
        if (!clip) {
            Log::Warning("Animator on " + gameObject().name() + ": state " + name + " has no clip " +
                         s->clip);
            return false;
        }
        Enter(s, clip, normalizedTime);
        return true;
    }
    if (auto clip = GetClip(name)) {
        Enter(nullptr, clip, normalizedTime);
        return true;
    }
    Log::Warning("Animator on " + gameObject().name() + ": no state or clip named " + name);
    return false;
}

void Animator::Stop() {
    playing_ = false;
}

void Animator::SetTrigger(const std::string& name) {
    triggers_.insert(name);
}
void Animator::ResetTrigger(const std::string& name) {
    triggers_.erase(name);
}

// A clip played directly lends its name to stateName_, so a transition can name that clip as its
// from state.
void Animator::Enter(const State* state, const std::shared_ptr<AnimationClip>& clip, float normalizedTime) {
    current_ = clip;
    stateName_ = state ? state->name : clip->name();
    stateSpeed_ = state ? state->speed : 1.0f;
    time_sec_ = std::clamp(normalizedTime, 0.0f, 1.0f) * clip->length();
    playing_ = true;
    // The pose is applied before the start events, so their handlers see the object as the clip
    // begins.
    clip->Sample(gameObject(), time_sec_);
    if (time_sec_ <= 0.0f) FireEvents(0.0f, 0.0f, true);
}

void Animator::Start() {
    if (started_ || !playOnStart || states_.empty()) return;
    started_ = true;
    const State& first = states_.front();
    if (auto clip = GetClip(first.clip)) Enter(&first, clip, 0.0f);
}

void Animator::Update() {
    Advance(unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
}

void Animator::ConsumeTriggers() {
    if (triggers_.empty()) return;
    for (const Transition& tr : transitions_) {
        if (!triggers_.count(tr.trigger)) continue;
        if (!tr.from.empty() && tr.from != stateName_) continue;
        // Erased before Play, because a start event of the new clip may set the same trigger
        // again. Only the first matching transition is taken per call; other triggers stay set for
        // later frames.
        triggers_.erase(tr.trigger);
        Play(tr.to);
        return;
    }
}

void Animator::FireEvents(float from_sec, float to_sec, bool includeStart) {
    if (!current_) return;
    const auto clip = current_;  // events may switch the clip
    Ref<Component> self(this);
    for (const AnimationEvent& ev : clip->events()) {
        // The range excludes from_sec and includes to_sec, so steps 0.1 to 0.2 and 0.2 to 0.3 fire
        // an event at 0.2 once, in the first step.
        const bool due = (ev.time > from_sec && ev.time <= to_sec) || (includeStart && ev.time <= 0.0f);
        if (!due) continue;
        if (ev.action) ev.action(*this);
        if (!self) return;
        if (!ev.message.empty()) {
            // Messages go to a copied list of Refs, since a receiver may add or destroy components
            // during the loop.
            std::vector<Ref<Component>> comps;
            for (const auto& c : gameObject().Components()) comps.emplace_back(c.get());
            for (auto& c : comps)
                if (Component* cp = c.Get()) cp->ReceiveMessage(ev.message, "");
        }
        if (!self || current_ != clip) return;
    }
}

void Animator::Advance(float dt_sec) {
    Ref<Component> self(this);
    ConsumeTriggers();
    if (!self || !playing_ || !current_) return;
    const auto clip = current_;
    const float length = clip->length();
    const float prev = time_sec_;
    float now = prev + dt_sec * speed * stateSpeed_;
    // A looping clip of zero length must take the ending path below: subtracting 0 would never
    // finish the loop.
    if (clip->loop() && length > 0) {
        // With length 1, a step from 0.9 to 1.1 fires the events up to 1, wraps to 0.1, fires
        // those at 0, then the rest up to 0.1.
        while (now >= length) {
            FireEvents(prev, length, false);
            if (!self || current_ != clip) return;
            now -= length;
            FireEvents(-1.0f, 0.0f, false);
            if (!self || current_ != clip) return;
        }
        time_sec_ = now;
        clip->Sample(gameObject(), now);
        FireEvents(prev > now ? 0.0f : prev, now, false);
        return;
    }
    if (now < length) {
        time_sec_ = now;
        clip->Sample(gameObject(), now);
        FireEvents(prev, now, false);
        return;
    }
    time_sec_ = length;
    clip->Sample(gameObject(), length);
    FireEvents(prev, length + 1e-6f, false);
    // An event at the end may have called Stop, in which case neither clipEnded nor the next state
    // follows.
    if (!self || current_ != clip || !playing_) return;
    playing_ = false;
    const std::string ended = clip->name();
    const State* state = FindState(stateName_);
    // Copied before the handlers run, as they may change states_.
    const std::string next = state ? state->next : std::string();
    clipEnded.Invoke(ended);
    // playing_ was cleared above, so true here means a subscriber started something itself, and
    // that choice beats the chained state.
    if (!self || playing_) return;
    if (!next.empty()) Play(next);
}

}  // namespace engine
