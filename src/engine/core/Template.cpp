/*
 * Builds a fresh object tree by creating the root, switching it off, running the builder and only
 * then applying the start state.
 */
#include "engine/core/Template.h"

#include "engine/core/GameObject.h"

namespace engine {

GameObject* Template::Instantiate(GameObject* parent) const {
    GameObject* root = GameObject::Create(name_, parent);
    if (!root) return nullptr;
    root->SetActive(false);
    if (builder_) builder_(*root);
    root->SetActive(activeAtStart_);
    return root;
}

GameObject* Template::Instantiate(GameObject* parent, Vector3 localPosition) const {
    GameObject* root = GameObject::Create(name_, parent);
    if (!root) return nullptr;
    root->SetActive(false);
    if (builder_) builder_(*root);
    // Set after the builder, so it overrides a position given there, and before activation.
    root->transform().SetLocalPosition(localPosition);
    root->SetActive(activeAtStart_);
    return root;
}

}  // namespace engine
