#include "kestrel/desktop/CloudSyncClient.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/GameObject.h"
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
    // The values of the last frame (the save of a quit among them) reach the file. Changes found
    // in it are not announced: the application is going away.
    Write(false);
    self_.reset();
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
            int64_t{st.st_size}};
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

std::vector<std::string> CloudSyncClient::TakeChanges() {
    std::vector<std::string> changed;
    std::lock_guard lock(mutex_);
    const Seen now = Stat();
    if (now == seen_) return changed;
    seen_ = now;
    if (now.size < 0) return changed;  // no file (yet, or removed): the values here stay
    std::string error;
    const std::optional<std::string> text = ReadWholeFile(FilePath(), &error);
    if (!text) {
        engine::Log::Warning("CloudSync: " + error);
        return changed;
    }
    const auto file = nlohmann::ordered_json::parse(*text, nullptr, false);
    if (!file.is_object()) {
        if (!warnedDamaged_)
            engine::Log::Error("CloudSync: " + FilePath() + " is damaged; its values are ignored");
        warnedDamaged_ = true;
        return changed;
    }
    warnedDamaged_ = false;
    for (const auto& [key, value] : file.items()) {
        if (!(value.is_boolean() || value.is_number() || value.is_string())) continue;
        // A value set here and not yet written is newer than the file's.
        if (pending_.contains(key)) continue;
        const auto held = values_.find(key);
        if (held != values_.end() && *held == value) continue;
        values_[key] = value;
        changed.push_back(key);
    }
    return changed;
}

void CloudSyncClient::Poll() {
    const std::vector<std::string> changed = TakeChanges();
    if (changed.empty()) return;
    Api::CloudSync* sync = Api::CloudSync::Instance();
    if (!sync) return;
    sync->OnValueChanged(nlohmann::ordered_json(changed).dump());
}

namespace {

// Holds the cloud folder's lock file while a change is read, merged and written, so that two
// processes changing values at once do not drop each other's. Without a lock file (a read-only
// folder) the write goes on and fails on its own.
class FolderLock {
  public:
    explicit FolderLock(const std::string& path)
        : fd_(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
        if (fd_ >= 0) ::flock(fd_, LOCK_EX);
    }
    ~FolderLock() {
        if (fd_ < 0) return;
        ::flock(fd_, LOCK_UN);
        ::close(fd_);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

  private:
    int fd_;
};

}  // namespace

namespace {

// The same value of the same kind (a whole number and a fraction that compare equal are not).
bool SameValue(const nlohmann::ordered_json& a, const nlohmann::ordered_json& b) {
    return a == b && a.is_number_float() == b.is_number_float();
}

}  // namespace

void CloudSyncClient::Set(const std::string& key, nlohmann::ordered_json value) {
    {
        std::lock_guard lock(mutex_);
        const auto held = values_.find(key);
        if (held != values_.end() && SameValue(*held, value)) {
            // Waiting to be written already, or what the file held when last seen: nothing to write
            // unless the file is gone, damaged or changed since (another value may stand there).
            if (pending_.contains(key)) return;
            if (!warnedDamaged_ && seen_.size >= 0 && Stat() == seen_) return;
        }
        values_[key] = value;
        pending_[key] = std::move(value);
    }
    if (!ScheduleFlush()) Flush();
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
        if (const std::shared_ptr<CloudSyncClient*> live = client.lock()) (*live)->Flush();
    });
    return true;
}

void CloudSyncClient::Flush() {
    Write(true);
}

void CloudSyncClient::Write(bool announce) {
    {
        std::lock_guard lock(mutex_);
        flushAskedOf_ = 0;
        if (pending_.empty()) return;
    }
    std::vector<std::string> changed;
    {
        const FolderLock folderLock(FilePath() + ".lock");
        // Changes made elsewhere are taken in first, so this rewrite keeps them.
        changed = TakeChanges();
        std::lock_guard lock(mutex_);
        if (pending_.empty()) return;
        std::string error;
        if (!WriteFileAtomically(FilePath(), values_.dump(1), error)) {
            // The values stay here and go with the next write.
            for (const auto& [key, value] : pending_.items())
                engine::Log::Error("CloudSync: cannot mirror " + key + ": " + error);
        } else {
            seen_ = Stat();
        }
        pending_ = nlohmann::ordered_json::object();
    }
    // Announced outside the lock: the handlers may change values themselves.
    if (announce && !changed.empty()) {
        if (Api::CloudSync* sync = Api::CloudSync::Instance())
            sync->OnValueChanged(nlohmann::ordered_json(changed).dump());
    }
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
