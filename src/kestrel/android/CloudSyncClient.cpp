/*
 * Connects Java's messages to the game's frames and reports the store as unavailable whether or
 * not that worked, since a failure here is only logged.
 */
#include "kestrel/android/CloudSyncClient.h"

#include <exception>

#include "engine/io/Log.h"
#include "java/NativeMessages.h"

namespace Quillon::Kestrel::Android {

bool CloudSyncClient::Initialize() {
    try {
        platform::java::NativeMessages::Install();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("CloudSyncClient: change notices from Java cannot arrive: ") +
                           e.what());
    }
    return false;
}

}  // namespace Quillon::Kestrel::Android
