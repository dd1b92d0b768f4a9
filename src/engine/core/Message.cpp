/*
 * Finds the target by name and offers the message to each of its live components, without stopping
 * at the first that takes it.
 */
#include "engine/core/Message.h"

#include "engine/core/GameObject.h"
#include "engine/io/Log.h"

namespace engine {

bool SendMessage(std::string_view objectName, std::string_view method, const std::string& text) {
    GameObject* target = GameObject::FindByName(objectName);
    if (!target) {
        Log::Warning("SendMessage " + std::string(method) + ": no active object named '" +
                     std::string(objectName) + "'");
        return false;
    }
    bool taken = false;
    // A copied list, so a handler may add components during delivery; IsAlive then skips those
    // that an earlier handler tore down.
    const auto components = target->GetComponents<Component>();
    for (Component* c : components) {
        if (c->IsAlive() && c->ReceiveMessage(method, text)) taken = true;
    }
    if (!taken) {
        Log::Warning("SendMessage " + std::string(method) + " has no receiver on '" +
                     std::string(objectName) + "'");
    }
    return taken;
}

}  // namespace engine
