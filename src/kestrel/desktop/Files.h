#pragma once
// The desktop family's files: where the cloud folder is, and whole-file reads and atomic writes.

#include <cstddef>
#include <optional>
#include <string>

#include "engine/io/FileRead.h"

namespace Quillon::Kestrel::Desktop {

class CloudFolder {
  public:
    // The folder a sync client shares between computers: the one set here (--cloud-dir), else the
    // environment's (TORELLO_CLOUD_DIR), else "cloud" in the data folder. Not created here.
    static std::string Path();
    // An empty text goes back to the environment or the default.
    static void Set(const std::string& dir);
};

// The whole file, or nullopt when it cannot be read (error says why): only a regular file of at
// most `maxBytes` is read (engine::ReadRegularFile), so a pipe, a device, a folder or a huge file
// in the cloud folder never stops the game.
std::optional<std::string> ReadWholeFile(const std::string& path, std::string* error = nullptr,
                                         size_t maxBytes = engine::FileCap::kDefault);

// Writes `text` to a temporary file beside `path`, flushes it to the disk and renames it over
// `path`, so a reader sees the old or the new file and never half of one. The folder is created
// when missing. False, with the reason in `error`, when any step fails; `path` is then untouched.
[[nodiscard]] bool WriteFileAtomically(const std::string& path, const std::string& text, std::string& error);

}  // namespace Quillon::Kestrel::Desktop
