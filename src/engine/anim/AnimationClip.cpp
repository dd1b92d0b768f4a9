/*
 * Holds an animation as curves, events and custom functions, and poses an object tree for a given
 * time. The Add methods build the clip and return it, so calls can be chained. Sample evaluates
 * each curve, writes the value to the object at the curve's path, and then runs the custom
 * functions. It keeps no playback state and does not fire the events, which are only stored here
 * in time order.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Drawable.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

// Outside the keys the curve holds its first or last value. Keys must be in ascending time, which
// AddCurve ensures; a curve without keys gives 0.
float AnimationCurve::Evaluate(float t) const {
    if (keys.empty()) return 0.0f;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        const Keyframe& a = keys[i - 1];
        const Keyframe& b = keys[i];
        // Stops at the first key at or after `t`, so `a` and `b` enclose it.
        if (t > b.time) continue;
        const float span = b.time - a.time;
        // With keys (0, 0) and (2, 10), `t` = 0.5 gives `u` = 0.25 and a value of 2.5. The check
        // on `span` prevents a division by zero.
        float u = span > 0 ? (t - a.time) / span : 1.0f;
        // Smoothstep: it keeps 0 and 1 fixed but starts and ends with zero slope. A `u` of 0.25
        // becomes 0.15625, so the same example gives 1.5625.
        if (ease) u = u * u * (3.0f - 2.0f * u);
        return a.value + (b.value - a.value) * u;
    }
    return keys.back().value;
}

AnimationClip& AnimationClip::AddCurve(std::string path, AnimProperty property, std::vector<Keyframe> keys,
                                       bool ease) {
    std::sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    curves_.push_back({std::move(path), property, std::move(keys), ease});
    return *this;
}

AnimationClip& AnimationClip::AddEvent(float time_sec, std::string message) {
    events_.push_back({time_sec, std::move(message), nullptr});
    // The stable sort keeps events with equal times in the order they were added. An event made
    // here has a message and a null action; the other overload leaves the message empty.
    std::stable_sort(events_.begin(), events_.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
    return *this;
}

AnimationClip& AnimationClip::AddEvent(float time_sec, std::function<void(Animator&)> action) {
    events_.push_back({time_sec, {}, std::move(action)});
    std::stable_sort(events_.begin(), events_.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
    return *this;
}

AnimationClip& AnimationClip::AddCustom(std::function<void(GameObject&, float)> apply) {
    custom_.push_back(std::move(apply));
    return *this;
}

namespace {

// Changes one channel and leaves the other three, so separate curves can drive red, green, blue
// and alpha of one object. The value goes to the object's sprite renderer, if it has one, and to
// all its coloured drawables.
void SetColorChannel(GameObject& o, AnimProperty p, float v) {
    auto apply = [&](Color& c) {
        switch (p) {
            case AnimProperty::ColorR:
                c.r = v;
                break;
            case AnimProperty::ColorG:
                c.g = v;
                break;
            case AnimProperty::ColorB:
                c.b = v;
                break;
            // Alpha lands here; Sample passes only the four colour properties.
            default:
                c.a = v;
                break;
        }
    };
    if (auto* sr = o.GetComponent<SpriteRenderer>()) apply(sr->color);
    for (ColoredDrawable* d : o.GetComponents<ColoredDrawable>()) apply(d->AnimatedColor());
}

}  // namespace

void AnimationClip::Sample(GameObject& root, float t) const {
    for (const AnimationCurve& c : curves_) {
        GameObject* o = c.path.empty() ? &root : root.Find(c.path);
        // A path that finds no object is skipped, so the clip's other curves still apply.
        if (!o) continue;
        const float v = c.Evaluate(t);
        Transform& tr = o->transform();
        // Read anew for each curve, so a PositionY curve keeps the x that a PositionX curve has
        // just written. When two curves drive the same property, the later one wins.
        Vector3 p = tr.LocalPosition();
        Vector3 s = tr.LocalScale();
        switch (c.property) {
            case AnimProperty::PositionX:
                p.x = v;
                tr.SetLocalPosition(p);
                break;
            case AnimProperty::PositionY:
                p.y = v;
                tr.SetLocalPosition(p);
                break;
            case AnimProperty::PositionZ:
                p.z = v;
                tr.SetLocalPosition(p);
                break;
            case AnimProperty::ScaleX:
                s.x = v;
                tr.SetLocalScale(s);
                break;
            case AnimProperty::ScaleY:
                s.y = v;
                tr.SetLocalScale(s);
                break;
            case AnimProperty::ScaleXY:
                s.x = s.y = v;
                tr.SetLocalScale(s);
                break;
            case AnimProperty::RotationZ:
                tr.SetLocalRotationZ(v);
                break;
            case AnimProperty::ColorR:
            case AnimProperty::ColorG:
            case AnimProperty::ColorB:
            case AnimProperty::ColorA:
                SetColorChannel(*o, c.property, v);
                break;
            case AnimProperty::Active:
                // Activity is a threshold on a number: 0.5 is still inactive, and a curve running
                // evenly from 0 to 1 switches the object on just after its midpoint.
                o->SetActive(v > 0.5f);
                break;
        }
    }
    // Run after the curves, custom functions see the finished pose and can override it. They
    // receive the root and the unchanged time.
    for (const auto& f : custom_) f(root, t);
}

}  // namespace engine
