/*
 * Keeps one process-wide host pointer, not owned, null until SetDefault sets it.
 */
#include "stage/StageHost.h"

namespace {
StageHost* g_default = nullptr;
}  // namespace

StageHost* StageHost::Default() {
    return g_default;
}
void StageHost::SetDefault(StageHost* host) {
    g_default = host;
}
