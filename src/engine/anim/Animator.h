#pragma once
// Plays clips on its object. Clips are addressed by name; states (in the order they were added)
// name a clip with a speed and may chain to a next state when their clip ends; triggers move from
// a state (or from any state) to another. The first state added is the default and starts when
// the animator first runs (unless `playOnStart` is off).
//
//   auto* anim = fx->AddComponent<engine::Animator>();
//   anim->AddClip(idle); anim->AddClip(flash);
//   anim->AddState("Idle", "idle");
//   anim->AddState("Show", "flash", 1.0f, "Idle");   // back to Idle when the flash ends
//   anim->AddTrigger("show", "", "Show");            // from any state
//   anim->SetTrigger("show");
//   anim->clipEnded.Subscribe([](const std::string& clip) { ... });
//
// Play(name) takes a state name or, when no state has that name, a clip name, and restarts it
// from the beginning. A clip that does not loop stops on its last frame: IsPlaying() turns false
// and clipEnded is raised (events placed at the clip's end fire first).

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {

class Animator : public Component {
  public:
    struct State {
        std::string name;
        std::string clip;
        float speed = 1.0f;
        std::string next;  // state entered when the clip ends ("" = stay)
    };
    struct Transition {
        std::string trigger;
        std::string from;  // "" = any state
        std::string to;
    };

    bool playOnStart = true;
    bool unscaledTime = false;  // keep playing while the game is paused
    float speed = 1.0f;
    Event<const std::string&> clipEnded;

    Animator& AddClip(std::shared_ptr<AnimationClip> clip);
    Animator& AddState(std::string name, std::string clipName, float speed = 1.0f, std::string next = {});
    Animator& AddTrigger(std::string trigger, std::string fromState, std::string toState);

    std::shared_ptr<AnimationClip> GetClip(const std::string& name) const;
    bool HasState(const std::string& name) const;
    const std::vector<State>& States() const { return states_; }

    // Plays a state or clip from normalizedTime (0 = its start); false when the name is unknown.
    bool Play(const std::string& name, int layer = -1, float normalizedTime = 0.0f);
    void Stop();
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const { return triggers_.count(name) > 0; }

    bool IsPlaying() const { return playing_; }
    bool IsPlaying(const std::string& name) const;
    const std::string& CurrentState() const { return stateName_; }
    const std::string& CurrentClip() const;
    float time() const { return time_sec_; }
    float normalizedTime() const;

    // Advances by dt seconds now (Update does it every frame).
    void Advance(float dt_sec);

  protected:
    void Start() override;
    void Update() override;

  private:
    void Enter(const State* state, const std::shared_ptr<AnimationClip>& clip, float normalizedTime);
    void ConsumeTriggers();
    void FireEvents(float from_sec, float to_sec, bool includeStart);
    const State* FindState(const std::string& name) const;

    std::vector<std::shared_ptr<AnimationClip>> clips_;
    std::vector<State> states_;
    std::vector<Transition> transitions_;
    std::set<std::string> triggers_;
    std::shared_ptr<AnimationClip> current_;
    std::string stateName_;
    float stateSpeed_ = 1.0f;
    float time_sec_ = 0.0f;
    bool playing_ = false;
    bool started_ = false;
};

}  // namespace engine
