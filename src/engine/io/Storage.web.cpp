// The page writes the data folder back to IndexedDB (web/shell.js, FS.syncfs).
#include <emscripten.h>

#include "engine/io/Storage.h"

namespace engine {

void StorageWritten() {
    EM_ASM({
        if (Module["engineStorageWritten"]) Module["engineStorageWritten"]();
    });
}

}  // namespace engine
