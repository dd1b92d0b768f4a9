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
// are gathered and handed, at the start of the next frame, to the client's writer thread, which
// writes them once for all of them; without a frame loop (a tool, a test without frames) each
// change is handed over at once and waited for. A value set to what the file already holds writes
// nothing. Whatever is still gathered is written when the client goes away, so the application's
// quit loses nothing. Getters see gathered values at once.
//
// The writer reads, merges and writes under the folder's lock file (cloudsync.json.lock), so two
// processes changing values at once keep each other's; the file's flush to the disk happens there
// too, so neither the lock nor a slow disk ever holds up a frame. While another process holds the
// lock, the writer waits for it up to kPoll_sec for a frame's values (kLockWait_sec for Flush and
// the client's end), then the values wait for the next frame or the next look at the file. A write
// that fails keeps its values and is tried again at the next look at the file. Changes the writer
// finds in the file are announced on the main thread, at the next frame or look at the file.
// Browsers have no threads: there the writer's work runs on the main thread, at once, and a frame
// only tries the lock.
//
// A getter of another kind than the stored value gives its zero value (GetValue tells "nothing"
// from a zero). A damaged file, one that is not a plain file or one larger than kMaxFileBytes is
// logged, never overwritten by a read, and replaced by the next change written here.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <sys/types.h>

#include <nlohmann/json.hpp>

#include "engine/io/FileRead.h"
#include "kestrel/common/ICloudSyncClient.h"

namespace Quillon::Kestrel::Desktop {

class CloudSyncClient : public Common::ICloudSyncClient {
  public:
    static constexpr const char* kFileName = "cloudsync.json";
    // The member of the file that holds the time each value was set.
    static constexpr const char* kStampsKey = "#stamps";
    static constexpr double kPoll_sec = 0.5;
    static constexpr double kLockWait_sec = 2.0;
    static constexpr int64_t kMaxFileBytes = static_cast<int64_t>(engine::FileCap::kCloudMirror);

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
    // Waits up to limit_sec until every write handed to the writer so far has been tried (written,
    // failed, or given up on while another process held the lock). False when the time ran out;
    // PendingCount tells whether values still wait.
    bool WaitForWrites(double limit_sec);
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
    enum class LockWait { Frame, Long };
    using Clock = std::chrono::steady_clock;

    Seen Stat() const;
    // The one place the file is read: nullopt (logged) when it cannot be used.
    std::optional<FileValues> ReadFile(const Seen& seen);
    // Meets the file's values with the ones held here (mutex_ held); the keys changed here.
    std::vector<std::string> MergeFile(const FileValues& file);
    // TakeChanges with readMutex_ held.
    std::vector<std::string> TakeChangesRead();
    void LogRefused(const std::string& key, const nlohmann::ordered_json& value);
    void Set(const std::string& key, nlohmann::ordered_json value);
    // Asks the running frame loop to hand the gathered values to the writer at the start of its
    // next frame; false without one.
    bool ScheduleFlush();
    // Hands a write to the writer (started at the first one); the ticket to wait for. Without
    // threads the write runs here and the ticket is 0.
    uint64_t AskWrite(LockWait wait);
    // Waits for the write of `ticket` to be tried, up to the limit when one is given.
    bool WaitTried(uint64_t ticket, std::optional<double> limit_sec);
    void WriterLoop();
    // One write: the folder's lock (given up at `lockDeadline`), the file read and met, the values
    // written and flushed. False when values still wait.
    bool WriteOnce(Clock::time_point lockDeadline);
    // Tells CloudSync of the changed keys and of the ones the writer or a merge left to announce
    // (main thread).
    void Announce(std::vector<std::string> changed);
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
    std::atomic<bool> warnedDamaged_ = false;
    bool warnedLocked_ = false;
    // Keys whose failed write was logged, until a write succeeds.
    std::set<std::string> failedKeys_;
    // Refused values already logged ("key=value"), so a file read again logs them once.
    std::set<std::string> refusedLogged_;

    // One read and merge of the file at a time (the writer holds it from its read to the end of its
    // write, so a look at the file from a frame skips rather than waits). Taken before mutex_.
    std::mutex readMutex_;
    // The writer: writes asked (asked_) and tried (tried_), under workMutex_.
    std::mutex workMutex_;
    std::condition_variable workChanged_;
    uint64_t asked_ = 0;
    uint64_t tried_ = 0;
    bool longWaitAsked_ = false;
    bool stopping_ = false;
    // Set by the client's end: no wait for the lock goes past it.
    std::optional<Clock::time_point> endDeadline_;
    std::thread writer_;
};

}  // namespace Quillon::Kestrel::Desktop
