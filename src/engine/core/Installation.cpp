/*
 * Ends the process through abort, so no destructors or exit handlers run once the message is out.
 */
#include "engine/core/Installation.h"

#include <cstdio>
#include <cstdlib>

#include "engine/io/AppIdentity.h"
#include "engine/io/Log.h"

namespace engine {

void FailInstallation(const std::string& message) {
    Log::Error(message);
    std::fprintf(stderr, "%s: %s\n", CurrentAppIdentity().name.c_str(), message.c_str());
    std::abort();
}

}  // namespace engine
