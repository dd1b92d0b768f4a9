#pragma once
// A clip: curves that move properties of an object (or of a child found by path) over time, and
// events at given times. Clips are made in code and shared between animators.
//
//   auto clip = std::make_shared<engine::AnimationClip>("pop", 0.4f);
//   clip->AddCurve("", engine::AnimProperty::ScaleX, {{0, 0.2f}, {0.2f, 1.2f}, {0.4f, 1}});
//   clip->AddCurve("label", engine::AnimProperty::ColorA, {{0.3f, 1}, {0.4f, 0}});
//   clip->AddEvent(0.4f, "DestroySelf");   // a message to the animator's object (RegisterMessage)
//
// Curves interpolate linearly between keys (ease = true: smoothly) and hold their end values.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Animator;

enum class AnimProperty {
    PositionX,
    PositionY,
    PositionZ,  // local position
    ScaleX,
    ScaleY,
    ScaleXY,    // local scale
    RotationZ,  // degrees
    ColorR,
    ColorG,
    ColorB,
    ColorA,  // of the object's SpriteRenderer or Graphic
    Active,  // > 0.5: active
};

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
};

struct AnimationCurve {
    std::string path;  // child path from the animator's object ("" = the object itself)
    AnimProperty property = AnimProperty::PositionX;
    std::vector<Keyframe> keys;
    bool ease = false;
    float Evaluate(float t) const;
};

struct AnimationEvent {
    float time = 0.0f;
    std::string message;                    // sent to the animator's object, when not empty
    std::function<void(Animator&)> action;  // called, when set
};

class AnimationClip {
  public:
    AnimationClip(std::string name, float length_sec, bool loop = false)
        : name_(std::move(name)), length_sec_(length_sec), loop_(loop) {}

    const std::string& name() const { return name_; }
    float length() const { return length_sec_; }
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }

    AnimationClip& AddCurve(std::string path, AnimProperty property, std::vector<Keyframe> keys,
                            bool ease = false);
    AnimationClip& AddEvent(float time_sec, std::string message);
    AnimationClip& AddEvent(float time_sec, std::function<void(Animator&)> action);
    // Free-form animation: called every frame with the time into the clip.
    AnimationClip& AddCustom(std::function<void(GameObject& root, float t_sec)> apply);

    const std::vector<AnimationCurve>& curves() const { return curves_; }
    const std::vector<AnimationEvent>& events() const { return events_; }
    // Sets every curve to its value at time t on the animator's object.
    void Sample(GameObject& root, float t_sec) const;

  private:
    std::string name_;
    float length_sec_;
    bool loop_;
    std::vector<AnimationCurve> curves_;
    std::vector<AnimationEvent> events_;
    std::vector<std::function<void(GameObject&, float)>> custom_;
};

}  // namespace engine
