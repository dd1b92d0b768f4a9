#pragma once
// The key-value mirror of the desktop: every value in one JSON object in the cloud folder
// ("cloudsync.json"; booleans, integers, numbers and texts as themselves), rewritten atomically on
// each change. While the game runs the file is looked at twice a second on the main thread; keys
// that another process or computer changed are taken in and announced through
// CloudSync::OnValueChanged, as the phone's store announces them.
//
// Each change is read, merged and written under the folder's lock file (cloudsync.json.lock), so
// two processes changing values at once keep each other's.
//
// A getter of another kind than the stored value gives its zero value (a file written by hand or
// by another version must not stop the game). A damaged file is logged, never overwritten by a
// read, and replaced by the next change written here.

#include <cstdint>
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
    std::vector<std::string> TakeChanges();
    // TakeChanges, then the notice to CloudSync when any key changed (main thread).
    void Poll();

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

    std::string folder_;
    std::mutex mutex_;
    nlohmann::ordered_json values_ = nlohmann::ordered_json::object();
    Seen seen_;
    bool warnedDamaged_ = false;
};

}  // namespace Quillon::Kestrel::Desktop
