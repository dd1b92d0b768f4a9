#include "engine/io/Storage.h"

namespace engine {

void StorageWritten() {}

}  // namespace engine
