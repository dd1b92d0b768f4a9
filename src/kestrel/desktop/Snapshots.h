#pragma once
// Saved-game snapshots as files in the cloud folder: one file per snapshot name
// ("saveddata.snapshot.json"), an envelope that says it is ours and when it was written around the
// saved text. A file that is damaged or not ours is refused and left as it is.

#include <cstdint>
#include <optional>
#include <string>

namespace Quillon::Kestrel::Desktop {

struct SnapshotResult {
    bool ok = false;
    std::string error;      // what failed, for the log and the player
    std::string data;       // the saved text (loads)
    int64_t timestamp = 0;  // milliseconds since 1970 of the write
};

class Snapshots {
  public:
    static constexpr const char* kFormat = "torello-snapshot";
    static constexpr int kVersion = 1;

    // The folder is CloudFolder::Path() unless one is given.
    explicit Snapshots(std::string folder = {});

    SnapshotResult Save(const std::string& filename, const std::string& data, int64_t now_ms) const;
    SnapshotResult Load(const std::string& filename) const;
    std::string FileOf(const std::string& filename) const;

  private:
    std::string folder_;
};

}  // namespace Quillon::Kestrel::Desktop
