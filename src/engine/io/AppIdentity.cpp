/*
 * Holds one identity for the whole process, which starts with the struct's defaults and is
 * replaced whole by SetAppIdentity; variable names are built from its current prefix at each call.
 */
#include "engine/io/AppIdentity.h"

#include <cstdlib>

namespace engine {
namespace {

AppIdentity& Slot() {
    static AppIdentity identity;
    return identity;
}

}  // namespace

void SetAppIdentity(AppIdentity identity) {
    Slot() = std::move(identity);
}

const AppIdentity& CurrentAppIdentity() {
    return Slot();
}

std::string AppEnvName(std::string_view suffix) {
    return Slot().envPrefix + "_" + std::string(suffix);
}

const char* AppEnv(std::string_view suffix) {
    return std::getenv(AppEnvName(suffix).c_str());
}

}  // namespace engine
