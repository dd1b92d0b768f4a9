#pragma once
// Where the reward rules mirror a changed value: the save logic's key-value cloud writes
// (LoadSave::SaveToICloud, which write only while cloud saving is switched on). The player record
// hands the same writer to its three reward records; an empty writer writes nothing.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

class CloudValueWriter {
  public:
    using LongWriter = std::function<void(const std::string& key, int64_t value)>;
    using BoolWriter = std::function<void(const std::string& key, bool value)>;

    CloudValueWriter() = default;
    CloudValueWriter(LongWriter saveLong, BoolWriter saveBool)
        : saveLong_(std::move(saveLong)), saveBool_(std::move(saveBool)) {}

    // Any object with SaveToICloud(key, int64_t) and SaveToICloud(key, bool), such as the save logic.
    template <class Store>
    static CloudValueWriter For(Store& store) {
        return CloudValueWriter(
            [&store](const std::string& key, int64_t value) { store.SaveToICloud(key, value); },
            [&store](const std::string& key, bool value) { store.SaveToICloud(key, value); });
    }

    void SaveToICloud(const std::string& key, int64_t value) const {
        if (saveLong_) saveLong_(key, value);
    }
    void SaveToICloud(const std::string& key, bool value) const {
        if (saveBool_) saveBool_(key, value);
    }
    // Other integer types would pick an overload by accident.
    void SaveToICloud(const std::string& key, int value) const = delete;

  private:
    LongWriter saveLong_;
    BoolWriter saveBool_;
};
