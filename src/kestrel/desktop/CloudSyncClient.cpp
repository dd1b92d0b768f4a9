#include "kestrel/desktop/CloudSyncClient.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/core/Platform.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/io/Log.h"
#include "kestrel/api/CloudSync.h"
#include "kestrel/desktop/Files.h"
#include "kestrel/util/SingletonComponent.h"

namespace Quillon::Kestrel::Desktop {
namespace {

CloudSyncClient*& WatchedSlot() {
    static CloudSyncClient* watched = nullptr;
    return watched;
}

// Looks at the watched client's file twice a second of real time, on the main thread.
class CloudSyncWatcher : public Util::SingletonComponent<CloudSyncWatcher> {
  protected:
    void Update() override {
        const double now = engine::Time::RealTime();
        if (now - last_sec_ < CloudSyncClient::kPoll_sec) return;
        last_sec_ = now;
        if (CloudSyncClient* client = CloudSyncClient::Watched()) client->Poll();
    }

  private:
    double last_sec_ = -1e9;
};

}  // namespace

CloudSyncClient::CloudSyncClient(std::string folder) : folder_(std::move(folder)) {}

CloudSyncClient::~CloudSyncClient() {
    if (WatchedSlot() == this) WatchedSlot() = nullptr;
    self_.reset();
    // The values of the last frame (the save of a quit among them) reach the file, the lock waited
    // for up to kLockWait_sec from now. Changes found in it are not announced: the application is
    // going away.
    bool waiting = false;
    {
        std::lock_guard lock(mutex_);
        waiting = !pending_.empty();
    }
    bool writerRuns = false;
    {
        std::lock_guard lock(workMutex_);
        writerRuns = writer_.joinable();
        endDeadline_ = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                          std::chrono::duration<double>(kLockWait_sec));
    }
    if (waiting || writerRuns) (void)WaitTried(AskWrite(LockWait::Long), std::nullopt);
    {
        std::lock_guard lock(workMutex_);
        stopping_ = true;
    }
    workChanged_.notify_all();
    if (writer_.joinable()) writer_.join();
    std::lock_guard lock(mutex_);
    if (!pending_.empty()) {
        engine::Log::Error("CloudSync: " + std::to_string(pending_.size()) +
                           " values could not reach the mirror before the end; the local store keeps them");
    }
}

CloudSyncClient* CloudSyncClient::Watched() {
    return WatchedSlot();
}

std::string CloudSyncClient::FilePath() const {
    return (folder_.empty() ? CloudFolder::Path() : folder_) + "/" + kFileName;
}

CloudSyncClient::Seen CloudSyncClient::Stat() const {
    struct stat st {};
    if (::stat(FilePath().c_str(), &st) != 0) return {};
    return {st.st_dev, st.st_ino, int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec,
            int64_t{st.st_size}, S_ISREG(st.st_mode)};
}

void CloudSyncClient::SetValueRules(std::shared_ptr<const Common::CloudValueRules> rules) {
    std::lock_guard lock(mutex_);
    rules_ = std::move(rules);
}

bool CloudSyncClient::Initialize() {
    {
        std::lock_guard lock(mutex_);
        // What the folder holds now is where this run starts; later changes are announced.
        seen_ = {};
    }
    (void)TakeChanges();
    WatchedSlot() = this;
    if (engine::Runtime::Current()) (void)CloudSyncWatcher::Instance();
    engine::Log::Info("CloudSync: mirroring values in " + FilePath());
    return true;
}

namespace {

// The same value of the same kind (a whole number and a fraction that compare equal are not).
bool SameValue(const nlohmann::ordered_json& a, const nlohmann::ordered_json& b) {
    return a == b && a.is_number_float() == b.is_number_float();
}

bool MirroredKind(const nlohmann::ordered_json& value) {
    return value.is_boolean() || value.is_number() || value.is_string();
}

int64_t NowMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The stamp of a value set now: never behind one given before in this process, and past the stamp
// of the value it replaces (a clock set back, or another computer's clock ahead, still gives the
// later change the later stamp).
int64_t NextStamp(int64_t replaced) {
    static std::atomic<int64_t> last{0};
    int64_t prior = last.load();
    int64_t next = 0;
    do {
        next = std::max({NowMicros(), prior + 1, replaced + 1});
    } while (!last.compare_exchange_weak(prior, next));
    return next;
}

}  // namespace

std::optional<CloudSyncClient::FileValues> CloudSyncClient::ReadFile(const Seen& seen) {
    // Refused before it is opened: a FIFO would block the frame, a device or a huge file fill memory.
    if (!seen.regular || seen.size > kMaxFileBytes) {
        if (!warnedDamaged_) {
            engine::Log::Error("CloudSync: " + FilePath() +
                               (seen.regular ? " is larger than " + std::to_string(kMaxFileBytes) + " bytes"
                                             : std::string(" is not a plain file")) +
                               "; its values are ignored");
        }
        warnedDamaged_ = true;
        return std::nullopt;
    }
    std::string error;
    const std::optional<std::string> text = ReadWholeFile(FilePath(), &error, engine::FileCap::kCloudMirror);
    if (!text) {
        engine::Log::Warning("CloudSync: " + error);
        return std::nullopt;
    }
    auto parsed = nlohmann::ordered_json::parse(*text, nullptr, false);
    if (!parsed.is_object()) {
        if (!warnedDamaged_)
            engine::Log::Error("CloudSync: " + FilePath() + " is damaged; its values are ignored");
        warnedDamaged_ = true;
        return std::nullopt;
    }
    warnedDamaged_ = false;
    FileValues file;
    if (const auto stamps = parsed.find(kStampsKey); stamps != parsed.end()) {
        if (stamps->is_object()) {
            for (const auto& [key, stamp] : stamps->items()) {
                if (stamp.is_number_integer()) file.stamps[key] = stamp.get<int64_t>();
            }
        }
        parsed.erase(kStampsKey);
    }
    file.values = std::move(parsed);
    return file;
}

void CloudSyncClient::LogRefused(const std::string& key, const nlohmann::ordered_json& value) {
    const std::string text = value.dump();
    if (!refusedLogged_.insert(key + "=" + text).second) return;
    engine::Log::Warning("CloudSync: " + FilePath() + " holds " + text + " for " + key +
                         ", a value of another kind or out of range; it is ignored");
}

std::vector<std::string> CloudSyncClient::MergeFile(const FileValues& file) {
    std::vector<std::string> changed;
    for (const auto& [key, theirs] : file.values.items()) {
        if (!MirroredKind(theirs)) continue;
        if (rules_ && !rules_->Accepts(key, theirs)) {
            LogRefused(key, theirs);
            continue;
        }
        const auto stampIt = file.stamps.find(key);
        const int64_t theirStamp = stampIt == file.stamps.end() ? 0 : stampIt->second;
        int64_t& heldStamp = stamps_[key];
        const auto held = values_.find(key);
        if (held == values_.end()) {
            values_[key] = theirs;
            heldStamp = theirStamp;
            changed.push_back(key);
            continue;
        }
        if (SameValue(*held, theirs)) {
            heldStamp = std::max(heldStamp, theirStamp);
            continue;
        }
        const bool pending = pending_.contains(key);
        const Common::CloudValueRule* rule = rules_ ? rules_->Find(key) : nullptr;
        if (rule && rule->merge && (!rules_ || rules_->Accepts(key, *held))) {
            // Both sides count: the merge keeps what either has reached.
            const nlohmann::ordered_json merged = rule->merge(*held, theirs);
            if (!SameValue(merged, *held)) {
                *held = merged;
                changed.push_back(key);
            }
            if (!SameValue(merged, theirs)) {
                // The file is behind (a fresh installation wrote over it): it gets the merge back.
                pending_[key] = merged;
                heldStamp = NextStamp(std::max(heldStamp, theirStamp));
            } else {
                pending_.erase(key);
                heldStamp = std::max(heldStamp, theirStamp);
            }
            continue;
        }
        // The newer record wins. A value set here and not yet written loses only to one set later;
        // a value without a stamp was written by hand after the file was last seen.
        const bool theirsNewer =
            pending ? theirStamp > heldStamp : theirStamp == 0 || theirStamp >= heldStamp;
        if (!theirsNewer) continue;
        *held = theirs;
        heldStamp = theirStamp;
        pending_.erase(key);
        changed.push_back(key);
    }
    return changed;
}

std::vector<std::string> CloudSyncClient::TakeChanges() {
    std::lock_guard read(readMutex_);
    return TakeChangesRead();
}

std::vector<std::string> CloudSyncClient::TakeChangesRead() {
    const Seen now = Stat();
    {
        std::lock_guard lock(mutex_);
        if (now == seen_) return {};
    }
    // Read without mutex_: the getters and setters of a frame never wait for the disk.
    std::optional<FileValues> file;
    if (now.size >= 0) file = ReadFile(now);  // no file (yet, or removed): the values here stay
    std::lock_guard lock(mutex_);
    seen_ = now;
    if (!file) return {};
    return MergeFile(*file);
}

void CloudSyncClient::Poll() {
    std::vector<std::string> changed;
    {
        // While the writer reads or writes the file, this look is skipped: what the writer finds
        // is announced with the next one.
        std::unique_lock read(readMutex_, std::try_to_lock);
        if (read.owns_lock()) changed = TakeChangesRead();
    }
    bool waiting = false;
    {
        std::lock_guard lock(mutex_);
        // Values a failed or locked-out write left behind are tried again here, unless a frame's
        // write is already asked for.
        waiting = !pending_.empty() && flushAskedOf_ == 0;
    }
    if (waiting) (void)AskWrite(LockWait::Frame);
    Announce(std::move(changed));
}

void CloudSyncClient::Announce(std::vector<std::string> changed) {
    {
        std::lock_guard lock(mutex_);
        for (const std::string& key : announce_) {
            if (std::find(changed.begin(), changed.end(), key) == changed.end()) changed.push_back(key);
        }
        announce_.clear();
    }
    // Announced outside the lock: the handlers may change values themselves.
    if (changed.empty()) return;
    if (Api::CloudSync* sync = Api::CloudSync::Instance())
        sync->OnValueChanged(nlohmann::ordered_json(changed).dump());
}

namespace {

// Holds the cloud folder's lock file while a change is read, merged and written, so that two
// processes changing values at once do not drop each other's. Tried until a deadline (at once
// when it has passed); `lockedOut` is called once when the first try finds it taken. Without a
// lock file (a read-only folder) the write goes on and fails on its own.
class FolderLock {
  public:
    template <class LockedOut>
    FolderLock(const std::string& path, std::chrono::steady_clock::time_point deadline, LockedOut lockedOut)
        : fd_(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
        if (fd_ < 0) {
            held_ = true;
            return;
        }
        bool told = false;
        for (;;) {
            if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
                held_ = true;
                locked_ = true;
                return;
            }
            if (errno != EWOULDBLOCK && errno != EINTR) {
                held_ = true;  // a folder without locks: go on unlocked, as without a lock file
                return;
            }
            if (!told) lockedOut();
            told = true;
            if (std::chrono::steady_clock::now() >= deadline) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    ~FolderLock() {
        if (fd_ < 0) return;
        if (locked_) ::flock(fd_, LOCK_UN);
        ::close(fd_);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // False when another process held the lock all the time allowed.
    bool Held() const { return held_; }

  private:
    int fd_;
    bool held_ = false;
    bool locked_ = false;
};

}  // namespace

void CloudSyncClient::Set(const std::string& key, nlohmann::ordered_json value) {
    {
        std::lock_guard lock(mutex_);
        const auto held = values_.find(key);
        if (held != values_.end() && rules_ && rules_->Merges(key) && rules_->Accepts(key, *held)) {
            // A counter set lower than the mirror holds (a fresh installation, a set-aside store)
            // keeps the mirror's, and the game is told.
            nlohmann::ordered_json merged = rules_->Find(key)->merge(*held, value);
            if (!SameValue(merged, value)) {
                announce_.push_back(key);
                value = std::move(merged);
            }
        }
        // Waiting to be written already, or what the file held when last seen: nothing to write
        // unless the file is gone, damaged or changed since (another value may stand there).
        const bool written =
            held != values_.end() && SameValue(*held, value) &&
            (pending_.contains(key) || (!warnedDamaged_ && seen_.size >= 0 && Stat() == seen_));
        if (written) {
            if (announce_.empty()) return;
        } else {
            const auto stamp = stamps_.find(key);
            stamps_[key] = NextStamp(stamp == stamps_.end() ? 0 : stamp->second);
            values_[key] = value;
            pending_[key] = std::move(value);
        }
    }
    if (!ScheduleFlush()) (void)Flush();
}

bool CloudSyncClient::ScheduleFlush() {
    engine::Runtime* runtime = engine::Runtime::Current();
    if (!runtime) return false;
    std::lock_guard lock(mutex_);
    // Asked once a frame; asked again of a later runtime when the one asked went away unstepped.
    if (flushAskedOf_ == runtime->Id()) return true;
    flushAskedOf_ = runtime->Id();
    if (!self_) self_ = std::make_shared<CloudSyncClient*>(this);
    runtime->Post([client = std::weak_ptr<CloudSyncClient*>(self_)] {
        const std::shared_ptr<CloudSyncClient*> live = client.lock();
        if (!live) return;
        CloudSyncClient& self = **live;
        {
            std::lock_guard lock(self.mutex_);
            self.flushAskedOf_ = 0;
        }
        (void)self.AskWrite(LockWait::Frame);
        self.Announce({});
    });
    return true;
}

bool CloudSyncClient::Flush() {
    (void)WaitTried(AskWrite(LockWait::Long), std::nullopt);
    Announce({});
    std::lock_guard lock(mutex_);
    return pending_.empty();
}

bool CloudSyncClient::WaitForWrites(double limit_sec) {
    uint64_t ticket = 0;
    {
        std::lock_guard lock(workMutex_);
        ticket = asked_;
    }
    return WaitTried(ticket, limit_sec);
}

uint64_t CloudSyncClient::AskWrite(LockWait wait) {
    if constexpr (!engine::platform::kThreads) {
        // No threads (the browser): written here; a frame only tries the lock.
        const double wait_sec = wait == LockWait::Long ? kLockWait_sec : 0.0;
        (void)WriteOnce(Clock::now() +
                        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(wait_sec)));
        return 0;
    }
    std::lock_guard lock(workMutex_);
    if (!writer_.joinable() && !stopping_) writer_ = std::thread([this] { WriterLoop(); });
    ++asked_;
    if (wait == LockWait::Long) longWaitAsked_ = true;
    workChanged_.notify_all();
    return asked_;
}

bool CloudSyncClient::WaitTried(uint64_t ticket, std::optional<double> limit_sec) {
    std::unique_lock lock(workMutex_);
    const auto tried = [&] { return tried_ >= ticket || !writer_.joinable(); };
    if (!limit_sec) {
        workChanged_.wait(lock, tried);
        return true;
    }
    return workChanged_.wait_for(lock, std::chrono::duration<double>(*limit_sec), tried);
}

void CloudSyncClient::WriterLoop() {
    for (;;) {
        uint64_t ticket = 0;
        Clock::time_point deadline;
        {
            std::unique_lock lock(workMutex_);
            workChanged_.wait(lock, [&] { return stopping_ || asked_ > tried_; });
            if (asked_ == tried_) return;  // stopping, and every write asked is tried
            ticket = asked_;
            deadline =
                Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                   std::chrono::duration<double>(longWaitAsked_ ? kLockWait_sec : kPoll_sec));
            if (endDeadline_) deadline = std::min(deadline, *endDeadline_);
            longWaitAsked_ = false;
        }
        (void)WriteOnce(deadline);
        {
            std::lock_guard lock(workMutex_);
            tried_ = ticket;
        }
        workChanged_.notify_all();
    }
}

size_t CloudSyncClient::PendingCount() {
    std::lock_guard lock(mutex_);
    return pending_.size();
}

std::string CloudSyncClient::FileText() const {
    nlohmann::ordered_json file = values_;
    nlohmann::ordered_json stamps = nlohmann::ordered_json::object();
    for (const auto& [key, value] : values_.items()) {
        const auto stamp = stamps_.find(key);
        if (stamp != stamps_.end() && stamp->second > 0) stamps[key] = stamp->second;
    }
    file[kStampsKey] = std::move(stamps);
    return file.dump(1);
}

bool CloudSyncClient::WriteOnce(Clock::time_point lockDeadline) {
    {
        std::lock_guard lock(mutex_);
        if (pending_.empty()) return true;
    }
    const FolderLock folderLock(FilePath() + ".lock", lockDeadline, [this] {
        std::lock_guard lock(mutex_);
        if (warnedLocked_) return;
        warnedLocked_ = true;
        engine::Log::Warning("CloudSync: another process holds " + FilePath() + ".lock; " +
                             std::to_string(pending_.size()) + " values wait for the next try");
    });
    if (!folderLock.Held()) return false;
    // From the read to the end of the write: the file is this writer's (the lock keeps other
    // processes out, readMutex_ this process's looks at it).
    std::lock_guard read(readMutex_);
    // Changes made elsewhere are met first, so this rewrite keeps them; the frame announces them.
    std::vector<std::string> changed = TakeChangesRead();
    std::string text;
    // The stamps of the values this write carries: one set again meanwhile stays to be written.
    std::map<std::string, int64_t> carried;
    {
        std::lock_guard lock(mutex_);
        warnedLocked_ = false;
        for (std::string& key : changed) {
            if (std::find(announce_.begin(), announce_.end(), key) == announce_.end())
                announce_.push_back(std::move(key));
        }
        if (pending_.empty()) return true;
        text = FileText();
        for (const auto& [key, value] : pending_.items()) carried[key] = stamps_[key];
    }
    // The write and its flush to the disk, without mutex_: the frame goes on meanwhile.
    std::string error;
    const bool written = WriteFileAtomically(FilePath(), text, error);
    const Seen now = written ? Stat() : Seen{};
    std::lock_guard lock(mutex_);
    if (!written) {
        // The values stay and go with the next write (the next look at the file).
        for (const auto& [key, stamp] : carried) {
            if (failedKeys_.insert(key).second)
                engine::Log::Error("CloudSync: cannot mirror " + key + ": " + error);
        }
        return false;
    }
    seen_ = now;
    if (!failedKeys_.empty()) engine::Log::Info("CloudSync: the values that waited reached " + FilePath());
    failedKeys_.clear();
    for (const auto& [key, stamp] : carried) {
        const auto held = stamps_.find(key);
        if (held != stamps_.end() && held->second == stamp) pending_.erase(key);
    }
    return pending_.empty();
}

void CloudSyncClient::SetBool(const std::string& key, bool value) {
    Set(key, value);
}
void CloudSyncClient::SetLong(const std::string& key, int64_t value) {
    Set(key, value);
}
void CloudSyncClient::SetDouble(const std::string& key, double value) {
    Set(key, value);
}
void CloudSyncClient::SetString(const std::string& key, const std::string& value) {
    Set(key, value);
}

std::optional<nlohmann::ordered_json> CloudSyncClient::GetValue(const std::string& key) {
    std::lock_guard lock(mutex_);
    const auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return *it;
}

bool CloudSyncClient::GetBool(const std::string& key) {
    std::lock_guard lock(mutex_);
    const auto it = values_.find(key);
    return it != values_.end() && it->is_boolean() && it->get<bool>();
}

int64_t CloudSyncClient::GetLong(const std::string& key) {
    std::lock_guard lock(mutex_);
    const auto it = values_.find(key);
    if (it == values_.end()) return 0;
    if (it->is_number_unsigned()) return static_cast<int64_t>(it->get<uint64_t>());
    if (it->is_number_integer()) return it->get<int64_t>();
    return 0;
}

double CloudSyncClient::GetDouble(const std::string& key) {
    std::lock_guard lock(mutex_);
    const auto it = values_.find(key);
    return it != values_.end() && it->is_number() ? it->get<double>() : 0.0;
}

std::string CloudSyncClient::GetString(const std::string& key) {
    std::lock_guard lock(mutex_);
    const auto it = values_.find(key);
    return it != values_.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace Quillon::Kestrel::Desktop
