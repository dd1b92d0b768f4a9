#pragma once
// Behaviour attached to a scene object. The engine calls the hooks:
//   Awake      once, when the object is first active in the hierarchy (at once for an active one)
//   OnEnable   each time the component becomes active and enabled
//   Start      once, before the component's first Update
//   Update     every frame while active and enabled
//   OnDisable  each time it stops being active and enabled
//   OnDestroy  when it is destroyed (at the end of the frame in which Destroy was called)
//   OnApplicationQuit  once, when the application quits
//   OnApplicationPause when the application is left (window minimised, hidden or losing focus:
//                      true) and when it comes back (false), in the frame after input

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
  public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    // Destroy was called on it or its object; it goes away at the end of the frame.
    bool IsDestroyed() const;
    // Its OnDestroy has run: lookups on its object pass over it.
    bool IsTornDown() const { return torn_; }

    template <class T>
    T* GetComponent() const;

    // Starts a routine owned by this component; its first step runs before this returns.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

    // A byte the layers above may keep for each component, 0 until they set it (the canvas notes
    // there what the component is to it, told once instead of looked up every frame).
    uint8_t& LayerTag() const { return layerTag_; }

    // Handlers for messages sent to this component's object by name (SendMessage).
    void RegisterMessage(std::string method, std::function<void(const std::string&)> handler);
    bool ReceiveMessage(std::string_view method, const std::string& text);

  protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The default does nothing and tells the frame so: the component is not asked again.
    virtual void Update() { noUpdate_ = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    virtual void OnApplicationPause(bool /*paused*/) {}

  private:
    friend class GameObject;
    friend class Runtime;

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableDelivered_ = false;  // OnEnable ran and OnDisable has not yet
    bool destroyPending_ = false;
    bool torn_ = false;
    bool noUpdate_ = false;      // its Update is the empty default
    bool inNotStarted_ = false;  // in the runtime's list of components waiting for Start
    bool inUpdating_ = false;    // in the runtime's list of components to update
    mutable uint8_t layerTag_ = 0;
    size_t registryIndex_ = 0;
    uint64_t seq_ = 0;  // creation order
    int routineCount_ = 0;
    std::vector<std::pair<std::string, std::function<void(const std::string&)>>> messages_;
};

}  // namespace engine
