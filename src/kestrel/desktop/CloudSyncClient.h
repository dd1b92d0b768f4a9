#pragma once
// The key-value mirror of the desktop: every value in one JSON object in the cloud folder
// ("cloudsync.json"; booleans, integers, numbers and texts as themselves), rewritten atomically
// (a new file renamed over the old one, so a crash leaves one or the other whole). While the game
// runs the file is looked at twice a second on the main thread; keys that another process or
// computer changed are taken in and announced through CloudSync::OnValueChanged, as the phone's
// store announces them.
//
// A save sets many values in one frame. While a frame loop runs, the values set during a frame
// are gathered and the file is written once for all of them, at the start of the next frame
// (Flush); without one (a tool, a test without frames) each change is written at once. A value set
// to what the file already holds writes nothing. Whatever is still gathered is written when the
// client goes away, so the application's quit loses nothing. Getters see gathered values at once.
//
// Each write reads, merges and writes under the folder's lock file (cloudsync.json.lock), so two
// processes changing values at once keep each other's.
//
// A getter of another kind than the stored value gives its zero value (a file written by hand or
// by another version must not stop the game). A damaged file is logged, never overwritten by a
// read, and replaced by the next change written here.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <sys/types.h>

#include <nlohmann/json.hpp>

#include "kestrel/common/ICloudSyncClient.h"

namespace Quillon::Kestrel::Desktop {

class CloudSyncClient : public Common::ICloudSyncClient {
  public:
    static constexpr const char* kFileName = "cloudsync.json";
    static constexpr double kPoll_sec = 0.5;

    // The folder is CloudFolder::Path() unless one is given.
    explicit CloudSyncClient(std::string folder = {});
    ~CloudSyncClient() override;

    bool Initialize() override;
    void SetBool(const std::string& key, bool value) override;
    void SetLong(const std::string& key, int64_t value) override;
    void SetDouble(const std::string& key, double value) override;
    void SetString(const std::string& key, const std::string& value) override;
    bool GetBool(const std::string& key) override;
    int64_t GetLong(const std::string& key) override;
    double GetDouble(const std::string& key) override;
    std::string GetString(const std::string& key) override;

    // Reads the file when it changed since it was last seen; the keys whose values differ from
    // the ones held here are taken in and returned (in the file's order).
    // Values set here and not yet written are not taken from the file (they are written over it).
    std::vector<std::string> TakeChanges();
    // TakeChanges, then the notice to CloudSync when any key changed (main thread).
    void Poll();
    // Writes the gathered values now (one write for all of them); nothing when none are gathered.
    void Flush();

    std::string FilePath() const;
    // The client the watcher polls (the last one initialised), or null.
    static CloudSyncClient* Watched();

  private:
    struct Seen {
        dev_t device = 0;
        ino_t inode = 0;
        int64_t mtime_ns = 0;
        int64_t size = -1;
        bool operator==(const Seen&) const = default;
    };
    Seen Stat() const;
    void Set(const std::string& key, nlohmann::ordered_json value);
    // Asks the running frame loop for a Flush at the start of its next frame; false without one.
    bool ScheduleFlush();
    // Flush, announcing the changes found in the file when `announce`.
    void Write(bool announce);

    std::string folder_;
    std::mutex mutex_;
    // What the getters see: the file as last read or written, with the gathered values on it.
    nlohmann::ordered_json values_ = nlohmann::ordered_json::object();
    // The values set here since the last write, in the order they were first set.
    nlohmann::ordered_json pending_ = nlohmann::ordered_json::object();
    // The runtime a Flush is asked of (its Id; 0: none asked), and the token the asked work
    // holds, so that work arriving after this client is gone does nothing.
    uint64_t flushAskedOf_ = 0;
    std::shared_ptr<CloudSyncClient*> self_;
    Seen seen_;
    bool warnedDamaged_ = false;
};

}  // namespace Quillon::Kestrel::Desktop
