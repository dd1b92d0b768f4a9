#pragma once
// A scene object: a name, an active flag, a place in the hierarchy, a transform and components.
// Objects are owned by their parent (or by their scene when at the root); components by their
// object. Destroy is deferred to the end of the frame.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;
class Runtime;

class GameObject : public Object {
  public:
    // Makes an object under `parent`, or at the root of the active scene.
    static GameObject* Create(std::string name = "GameObject", GameObject* parent = nullptr);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    GameObject* parent() const { return parent_; }
    void SetParent(GameObject* newParent, bool worldPositionStays = false);
    size_t ChildCount() const { return children_.size(); }
    GameObject* GetChild(size_t index) const { return children_[index].get(); }
    std::vector<GameObject*> Children() const;
    // A direct child by name, or a path of names separated by '/'.
    GameObject* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    bool IsChildOf(const GameObject* ancestor) const;

    Scene* scene() const { return scene_; }
    bool IsDestroyed() const { return destroyPending_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        Ref<T> watch(raw);
        AttachComponent(std::move(owned));
        return watch.Get();  // empty when the component destroyed itself while waking
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (c->torn_) continue;
            // A component of exactly this type needs no cast through the hierarchy (the frame asks
            // for widgets' rectangles many times over).
            if constexpr (std::is_base_of_v<Component, T>) {
                const Component& component = *c;
                if (typeid(component) == typeid(T)) return static_cast<T*>(c.get());
            }
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }

    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (c->torn_) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        return out;
    }

    // This object first, then its descendants depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const auto& child : children_) {
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }

    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }

    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_) {
            if (T* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // The first active object with this name in the loaded scenes.
    static GameObject* FindByName(std::string_view name);
    static void Destroy(GameObject* object);
    static void Destroy(Component* component);
    // Removes a component at once (its memory is released at the end of the frame).
    static void DestroyImmediate(Component* component);
    // Keeps the object's root through scene loads.
    static void DontDestroyOnLoad(GameObject* object);

  private:
    friend class Runtime;
    friend class Scene;
    friend class SceneManager;
    friend class Component;

    explicit GameObject(std::string name);

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (T* t : GetComponents<T>()) out.push_back(t);
        for (const auto& child : children_) child->CollectInChildren(out, includeInactive);
    }

    void AttachComponent(std::unique_ptr<Component> component);
    void RefreshActivation();
    void Activate();
    void Deactivate();
    void MarkDestroyPending();
    void SetSceneRecursive(Scene* scene);
    std::unique_ptr<GameObject> DetachFromOwner();
    void AttachTo(GameObject* newParent, Scene* scene, std::unique_ptr<GameObject> self);

    std::string name_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyPending_ = false;
    Transform transform_;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

// Components of a type among the loaded scenes, in creation order.
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);
template <class T>
T* FindObjectOfType(bool includeInactive = false);

}  // namespace engine

#include "engine/core/Runtime.h"

namespace engine {

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    Runtime* rt = Runtime::Current();
    if (!rt) return out;
    const auto& members = rt->ComponentsOfType<T>();
    out.reserve(members.size());
    for (const Runtime::TypedComponent& m : members) {
        if (!includeInactive && !m.component->gameObject().activeInHierarchy()) continue;
        out.push_back(static_cast<T*>(m.cast));
    }
    return out;
}

template <class T>
T* FindObjectOfType(bool includeInactive) {
    Runtime* rt = Runtime::Current();
    if (!rt) return nullptr;
    for (const Runtime::TypedComponent& m : rt->ComponentsOfType<T>()) {
        if (!includeInactive && !m.component->gameObject().activeInHierarchy()) continue;
        return static_cast<T*>(m.cast);
    }
    return nullptr;
}

}  // namespace engine
