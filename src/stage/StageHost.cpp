#include "stage/StageHost.h"

#include "engine/core/Installation.h"

// Found the way every installed root of the game is found: in its slot.
StageHost* StageHost::Default() {
    return engine::Slot<StageHost>::Current();
}
void StageHost::SetDefault(StageHost* host) {
    if (StageHost* current = engine::Slot<StageHost>::Current()) engine::Slot<StageHost>::Remove(*current);
    if (host) engine::Slot<StageHost>::Install(*host, "StageHost::SetDefault: a host is already the default");
}
