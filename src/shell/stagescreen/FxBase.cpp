/*
 * Lets an effect's animation destroy the effect's object by sending a message.
 */
#include "shell/stagescreen/FxBase.h"

#include "engine/core/GameObject.h"

void FxBase::Awake() {
    RegisterMessage("DestroySelf", [this](const std::string&) { DestroySelf(); });
}

void FxBase::DestroySelf() {
    engine::GameObject::Destroy(&gameObject());
}
