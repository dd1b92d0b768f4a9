#pragma once
// Tells the platform that files of the data folder have been written. The desktop's files are on
// disk already (nothing to do); the browser's live in memory and are written back to the page's
// storage (IndexedDB) at once, so a closed tab loses nothing that was saved.

namespace engine {

void StorageWritten();

}  // namespace engine
