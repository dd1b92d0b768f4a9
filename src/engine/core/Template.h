#pragma once
// A template object: a builder that makes a fresh object tree each time it is instantiated. The
// root is built inactive and activated at the end, so every component of the tree is complete
// before any of them wakes.

#include <functional>
#include <string>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

class Template {
  public:
    using Builder = std::function<void(GameObject& root)>;

    Template() = default;
    Template(std::string name, Builder builder, bool activeAtStart = true)
        : name_(std::move(name)), builder_(std::move(builder)), activeAtStart_(activeAtStart) {}

    bool IsValid() const { return static_cast<bool>(builder_); }
    const std::string& name() const { return name_; }

    GameObject* Instantiate(GameObject* parent = nullptr) const;
    GameObject* Instantiate(GameObject* parent, Vector3 localPosition) const;

  private:
    std::string name_;
    Builder builder_;
    bool activeAtStart_ = true;
};

inline GameObject* Instantiate(const Template& t, GameObject* parent = nullptr) {
    return t.Instantiate(parent);
}

}  // namespace engine
