#pragma once
// Reading a file the game did not write itself this run (a data-folder file, the cloud folder, a
// script, a cached download) so that no odd file can stop or hang the game: only a regular file
// is read (a pipe, a device, a folder or a link to one is refused, and a pipe never blocks the
// open), never more than the cap its kind allows (a link to /dev/zero or a 6 GB file is refused,
// not read into memory), and a failure is a reason in `error`, never an exception.
//
//   std::string why;
//   const auto text = engine::ReadRegularFile(path, engine::FileCap::kRemoteConfig, &why);
//   if (!text) Log::Error("Remote configuration: " + why);

#include <cstddef>
#include <optional>
#include <string>

namespace engine {

// The largest file of each kind the game reads.
namespace FileCap {
inline constexpr size_t kRemoteConfig = 1u << 20;     // remote-config.json
inline constexpr size_t kCloudMirror = 1u << 20;      // cloud/cloudsync.json
inline constexpr size_t kSnapshot = 8u << 20;         // a snapshot in the cloud folder
inline constexpr size_t kScript = 4u << 20;           // --script
inline constexpr size_t kCachedDownload = 64u << 20;  // a file in the download cache
inline constexpr size_t kArtCache = 64u << 20;        // a picture or sound in the art cache
inline constexpr size_t kDefault = 16u << 20;         // anything else
}  // namespace FileCap

// The whole file, when it is a regular file of at most `maxBytes`; nullopt with the reason
// ("<path> is not a regular file (a pipe)", "<path> is larger than 1 MB", the system's error).
std::optional<std::string> ReadRegularFile(const std::string& path, size_t maxBytes,
                                           std::string* error = nullptr);

// Opens a regular file of at most `maxBytes` for reading (close it with ::close); -1 with the
// reason otherwise. For readers that go through a file piece by piece.
int OpenRegularFile(const std::string& path, size_t maxBytes, std::string* error = nullptr);

// Whether `path` names a regular file (following links), without throwing and without opening it.
bool IsRegularFile(const std::string& path);

}  // namespace engine
