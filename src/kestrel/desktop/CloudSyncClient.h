#pragma once
// The key-value mirror of the desktop: every value in one JSON object in the cloud folder
// ("cloudsync.json"; booleans, integers, numbers and texts as themselves), rewritten atomically
// (a new file renamed over the old one, so a crash leaves one or the other whole). While the game
// runs the file is looked at twice a second on the main thread; keys that another process or
// computer changed are taken in and announced through CloudSync::OnValueChanged, as the phone's
// store announces them.
//
// The mirror is a sync, not a copy of whoever wrote last. Each value is written with the time it
// was set (the member "#stamps" of the file: key to microseconds since 1970, never going back
// within a process and always past the stamp it replaces). Two values of one key meet by the
// game's rules (SetValueRules): a counter that only grows takes the larger, any other key the
// newer record; a value the rules refuse (another kind, out of range) is logged and ignored, and
// the value held here stays. A value without a stamp (a file written by hand) counts as changed
// when it is seen.
//
// A save sets many values in one frame. While a frame loop runs, the values set during a frame
// are gathered and the file is written once for all of them, at the start of the next frame;
// without one (a tool, a test without frames) each change is written at once. A value set to what
// the file already holds writes nothing. Whatever is still gathered is written when the client
// goes away, so the application's quit loses nothing. Getters see gathered values at once.
//
// Each write reads, merges and writes under the folder's lock file (cloudsync.json.lock), so two
// processes changing values at once keep each other's. A frame never waits for that lock: it tries
// it, and while another process holds it the values wait for the next frame. A write that fails
// keeps its values and is tried again at the next look at the file. Flush and the end of the
// client wait for the lock up to kLockWait_sec.
//
// A getter of another kind than the stored value gives its zero value (GetValue tells "nothing"
// from a zero). A damaged file, one that is not a plain file or one larger than kMaxFileBytes is
// logged, never overwritten by a read, and replaced by the next change written here.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <sys/types.h>

#include <nlohmann/json.hpp>

#include "kestrel/common/ICloudSyncClient.h"

namespace Quillon::Kestrel::Desktop {

class CloudSyncClient : public Common::ICloudSyncClient {
  public:
    static constexpr const char* kFileName = "cloudsync.json";
    // The member of the file that holds the time each value was set.
    static constexpr const char* kStampsKey = "#stamps";
    static constexpr double kPoll_sec = 0.5;
    static constexpr double kLockWait_sec = 2.0;
    static constexpr int64_t kMaxFileBytes = 1 << 20;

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
    std::optional<nlohmann::ordered_json> GetValue(const std::string& key) override;
    void SetValueRules(std::shared_ptr<const Common::CloudValueRules> rules) override;

    // Reads the file when it changed since it was last seen; the keys whose values here changed by
    // meeting the file's are returned (in the file's order).
    std::vector<std::string> TakeChanges();
    // TakeChanges, a retry of values still waiting, then the notice to CloudSync when any key
    // changed (main thread).
    void Poll();
    // Writes the gathered values now (one write for all of them), waiting for the folder's lock up
    // to kLockWait_sec; nothing when none are gathered. False when values still wait.
    bool Flush();
    // The values set here and not yet in the file.
    size_t PendingCount();

    std::string FilePath() const;
    // The client the watcher polls (the last one initialised), or null.
    static CloudSyncClient* Watched();

  private:
    struct Seen {
        dev_t device = 0;
        ino_t inode = 0;
        int64_t mtime_ns = 0;
        int64_t size = -1;
        bool regular = true;
        bool operator==(const Seen&) const = default;
    };
    // The file's values and their stamps, as read.
    struct FileValues {
        nlohmann::ordered_json values = nlohmann::ordered_json::object();
        std::map<std::string, int64_t> stamps;
    };
    enum class LockWait { Try, Timed };

    Seen Stat() const;
    // The one place the file is read: nullopt (logged) when it cannot be used.
    std::optional<FileValues> ReadFile(const Seen& seen);
    // Meets the file's values with the ones held here (mutex_ held); the keys changed here.
    std::vector<std::string> MergeFile(const FileValues& file);
    void LogRefused(const std::string& key, const nlohmann::ordered_json& value);
    void Set(const std::string& key, nlohmann::ordered_json value);
    // Asks the running frame loop for a write at the start of its next frame; false without one.
    bool ScheduleFlush();
    // Writes the gathered values and announces the changes found in the file when `announce`;
    // false when values still wait.
    bool Write(LockWait wait, bool announce);
    std::string FileText() const;

    std::string folder_;
    std::mutex mutex_;
    std::shared_ptr<const Common::CloudValueRules> rules_;
    // What the getters see: the file as last read or written, with the gathered values on it.
    nlohmann::ordered_json values_ = nlohmann::ordered_json::object();
    // When each held value was set (0: not known).
    std::map<std::string, int64_t> stamps_;
    // The values set here since the last write, in the order they were first set.
    nlohmann::ordered_json pending_ = nlohmann::ordered_json::object();
    // Keys changed here by a merge outside a read of the file, to announce with the next write.
    std::vector<std::string> announce_;
    // The runtime a write is asked of (its Id; 0: none asked), and the token the asked work
    // holds, so that work arriving after this client is gone does nothing.
    uint64_t flushAskedOf_ = 0;
    std::shared_ptr<CloudSyncClient*> self_;
    Seen seen_;
    bool warnedDamaged_ = false;
    bool warnedLocked_ = false;
    // Keys whose failed write was logged, until a write succeeds.
    std::set<std::string> failedKeys_;
    // Refused values already logged ("key=value"), so a file read again logs them once.
    std::set<std::string> refusedLogged_;
};

}  // namespace Quillon::Kestrel::Desktop
