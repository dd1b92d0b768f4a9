/*
 * Builds and edits the object tree, in which each node is held by a unique_ptr in its parent's
 * child list or in a scene's root list. Moves go through DetachFromOwner and then AttachTo, so
 * ownership passes from list to list without the object being freed. RefreshActivation compares
 * the wanted state with activeInHierarchy_ and runs Activate or Deactivate only on a change, and
 * these call the component hooks and descend into the children. Hooks may change the tree or the
 * component list while it is being walked, so the walks use indices and test the flags again after
 * hooks.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/io/Log.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(*this) {}

// The explicit clears are needed because members are destroyed in reverse order of declaration,
// which would free components_ before children_.
GameObject::~GameObject() {
    // Children go before the components of their parent, mirroring how they were built.
    children_.clear();
    components_.clear();
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    Runtime* rt = Runtime::Current();
    if (!rt) {
        Log::Error("GameObject::Create without a running engine");
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<GameObject> owned(new GameObject(std::move(name)));
    GameObject* raw = owned.get();
    Scene* scene = parent ? parent->scene_ : rt->Scenes().ActiveScene();
    raw->AttachTo(parent, scene, std::move(owned));
    // Only now are parent_ and scene_ set. Under an inactive parent the new object stays inactive
    // until that parent is activated.
    raw->RefreshActivation();
    return raw;
}

void GameObject::AttachTo(GameObject* newParent, Scene* scene, std::unique_ptr<GameObject> self) {
    parent_ = newParent;
    Transform::Moved();
    if (newParent) {
        newParent->children_.push_back(std::move(self));
    } else {
        scene->roots_.push_back(std::move(self));
    }
    SetSceneRecursive(scene);
}

// Hands ownership to the caller, so dropping the result destroys the object and its whole subtree.
// scene_ keeps its old value until AttachTo sets it. When the object is not in its owner's list
// the result is null and nothing changes.
std::unique_ptr<GameObject> GameObject::DetachFromOwner() {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find_if(list.begin(), list.end(), [this](const auto& p) { return p.get() == this; });
    if (it == list.end()) return nullptr;
    std::unique_ptr<GameObject> self = std::move(*it);
    list.erase(it);
    parent_ = nullptr;
    Transform::Moved();
    return self;
}

void GameObject::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& child : children_) child->SetSceneRecursive(scene);
}

// A snapshot of plain pointers, so the caller can reparent or reorder children while looping over
// it.
std::vector<GameObject*> GameObject::Children() const {
    std::vector<GameObject*> out;
    out.reserve(children_.size());
    for (const auto& c : children_) out.push_back(c.get());
    return out;
}

// Each pass matches one path part against the direct children, and the first child in sibling
// order wins when names repeat. "a/b" looks for "a" here, then "b" under it; a missing part ends
// the loop with null. An empty path also gives null, not this object.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty() && at) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (const auto& c : at->children_) {
            if (c->name_ == part) {
                next = c.get();
                break;
            }
        }
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(at == this ? nullptr : at);
}

int GameObject::GetSiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : scene_->roots_;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == this) return static_cast<int>(i);
    }
    return -1;
}

void GameObject::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    const int from = GetSiblingIndex();
    if (from < 0) return;
    // Clamping lets callers pass any number: with 4 siblings, -3 becomes 0 and 1 << 30 becomes 3.
    const int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (from == to) return;
    std::unique_ptr<GameObject> self = std::move(list[static_cast<size_t>(from)]);
    list.erase(list.begin() + from);
    // `to` is the final index, counted after the removal. Moving A to 2 in [A, B, C, D] leaves [B,
    // C, D] and then gives [B, C, A, D].
    list.insert(list.begin() + to, std::move(self));
}

void GameObject::SetAsLastSibling() {
    SetSiblingIndex(1 << 30);
}
void GameObject::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

// Walks up from the parent, so an object is not its own child, and a null ancestor gives false.
bool GameObject::IsChildOf(const GameObject* ancestor) const {
    for (const GameObject* o = parent_; o; o = o->parent_) {
        if (o == ancestor) return true;
    }
    return false;
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // A cycle would cut the subtree off from every scene and leave it owning itself.
    if (newParent == this || (newParent && newParent->IsChildOf(this))) {
        Log::Error("SetParent refused: '" + name_ + "' cannot become a child of its own descendant");
        return;
    }
    // World values have to be read while the old parent is still in place.
    const Vector3 worldPos = transform_.Position();
    const Vector3 worldScale = transform_.LossyScale();
    const float worldRot = transform_.RotationZ();
    // Moving to the root keeps the object in its current scene.
    Scene* scene = newParent ? newParent->scene_ : scene_;
    std::unique_ptr<GameObject> self = DetachFromOwner();
    if (!self) return;
    AttachTo(newParent, scene, std::move(self));
    if (worldPositionStays) {
        const Vector3 parentScale = newParent ? newParent->transform_.LossyScale() : Vector3::One();
        const float parentRot = newParent ? newParent->transform_.RotationZ() : 0.0f;
        // World scale 6 under a parent of scale 2 needs local scale 3. An axis on which the
        // parent's scale is 0 has no solution and gets 0 instead of infinity or NaN.
        auto div = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
        transform_.SetLocalScale({div(worldScale.x, parentScale.x), div(worldScale.y, parentScale.y),
                                  div(worldScale.z, parentScale.z)});
        Vector3 e = transform_.LocalEulerAngles();
        e.z = worldRot - parentRot;
        transform_.SetLocalEulerAngles(e);
        transform_.SetPosition(worldPos);
    }
    // The new parent may differ in activity from the old one, so the move itself can trigger the
    // enable or disable hooks.
    RefreshActivation();
}

// Under an inactive parent this only records the wish in activeSelf_, and Activate reads it once
// the parent comes on.
void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActivation();
}

void GameObject::RefreshActivation() {
    const bool should = activeSelf_ && !destroyPending_ && (parent_ ? parent_->activeInHierarchy_ : true);
    if (should && !activeInHierarchy_) {
        Activate();
    } else if (!should && activeInHierarchy_) {
        Deactivate();
    }
}

// Awake runs once in a component's life, even when it is disabled, while OnEnable runs on each
// activation for enabled ones. Both flags are set before their hook, so a nested activation from
// inside the hook does not deliver it twice. A component added by a hook has been woken by
// AttachComponent already and is passed over when the loop reaches it.
void GameObject::Activate() {
    activeInHierarchy_ = true;
    for (size_t i = 0; i < components_.size(); ++i) {
        if (!activeInHierarchy_) return;  // a hook switched us off again
        Component* c = components_[i].get();
        if (c->torn_) continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            c->Awake();
            if (c->torn_ || !activeInHierarchy_) continue;
        }
        if (c->enabled_ && !c->enableDelivered_) {
            c->enableDelivered_ = true;
            if (Runtime* rt = Runtime::Current()) rt->Woke(c);
            c->OnEnable();
        }
    }
    for (size_t i = 0; i < children_.size(); ++i) {
        if (!activeInHierarchy_) return;
        GameObject* child = children_[i].get();
        // A child switched off by its own flag stays off along with everything below it.
        if (child->activeSelf_ && !child->activeInHierarchy_ && !child->destroyPending_) child->Activate();
    }
}

// The flag drops first, so hooks see the object as inactive and an Activate still running further
// up the stack stops. OnDisable goes only to components that had OnEnable, but routines are
// stopped for disabled ones too.
void GameObject::Deactivate() {
    activeInHierarchy_ = false;
    Runtime* rt = Runtime::Current();
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->torn_) continue;
        if (c->enableDelivered_) {
            c->enableDelivered_ = false;
            c->OnDisable();
        }
        if (rt) rt->StopRoutinesOf(c);
    }
    for (size_t i = 0; i < children_.size(); ++i) {
        GameObject* child = children_[i].get();
        if (child->activeInHierarchy_) child->Deactivate();
    }
}

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->gameObject_ = this;
    components_.push_back(std::move(component));
    if (Runtime* rt = Runtime::Current()) rt->Register(c);
    // On an inactive object Awake waits for the first Activate.
    if (!activeInHierarchy_) return;
    c->awoken_ = true;
    c->Awake();
    // Awake may have removed this component or switched the object off, and then OnEnable must not
    // follow.
    if (c->torn_ || !activeInHierarchy_) return;
    if (c->enabled_ && !c->enableDelivered_) {
        c->enableDelivered_ = true;
        if (Runtime* rt = Runtime::Current()) rt->Woke(c);
        c->OnEnable();
    }
}

// Marks the whole subtree, after which RefreshActivation and Activate refuse to switch any of it
// on again.
void GameObject::MarkDestroyPending() {
    destroyPending_ = true;
    for (auto& child : children_) child->MarkDestroyPending();
}

GameObject* GameObject::FindByName(std::string_view name) {
    Runtime* rt = Runtime::Current();
    if (!rt) return nullptr;
    // Being local to a member function, this struct can read the private fields. An inactive
    // object ends the search of its branch, and a parent is tested before its children.
    struct Finder {
        static GameObject* In(GameObject* o, std::string_view n) {
            if (!o->activeInHierarchy_) return nullptr;
            if (o->name_ == n) return o;
            for (auto& c : o->children_) {
                if (GameObject* f = In(c.get(), n)) return f;
            }
            return nullptr;
        }
    };
    for (Scene* scene : rt->Scenes().LoadedScenes()) {
        for (auto& root : scene->roots_) {
            if (GameObject* f = Finder::In(root.get(), name)) return f;
        }
    }
    return nullptr;
}

void GameObject::Destroy(GameObject* object) {
    // Repeated calls are harmless once the object is marked.
    if (!object || object->destroyPending_) return;
    if (Runtime* rt = Runtime::Current()) rt->QueueDestroy(object);
}

void GameObject::Destroy(Component* component) {
    if (!component || component->destroyPending_ || component->torn_) return;
    if (Runtime* rt = Runtime::Current()) rt->QueueDestroy(component);
}

void GameObject::DestroyImmediate(Component* component) {
    if (!component || component->torn_) return;
    Runtime* rt = Runtime::Current();
    if (!rt) return;
    // Hooks are paired: OnDisable only after a delivered OnEnable, OnDestroy only after Awake.
    if (component->enableDelivered_) {
        component->enableDelivered_ = false;
        component->OnDisable();
    }
    rt->StopRoutinesOf(component);
    if (component->awoken_) component->OnDestroy();
    // From here lookups and activation walks skip the component, though it still sits in
    // components_. EndLife then empties each Ref to it.
    component->torn_ = true;
    rt->Unregister(component);
    component->EndLife();
    // The component may be inside one of its own hooks, and its object may be walking its list:
    // the memory is released at the end of the frame.
    rt->SweepLater(component->gameObject_);
}

// Climbs to the root because only a root can move to another scene's list, so siblings and
// ancestors of the given object are kept as well. A root that is already there keeps its place.
void GameObject::DontDestroyOnLoad(GameObject* object) {
    Runtime* rt = Runtime::Current();
    if (!object || !rt) return;
    GameObject* root = object;
    while (root->parent_) root = root->parent_;
    Scene& kept = rt->Scenes().KeptScene();
    if (root->scene_ == &kept) return;
    std::unique_ptr<GameObject> self = root->DetachFromOwner();
    if (!self) return;
    root->AttachTo(nullptr, &kept, std::move(self));
}

}  // namespace engine
