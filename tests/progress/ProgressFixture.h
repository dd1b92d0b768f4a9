#pragma once
// The progress records wired as the application root wires them, on a real preference store file
// in a fresh folder, a hand-stepped runtime, a fixed wall clock and the recording service family
// (its cloud store keeps values like the Dummy one and lists every write).

#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "data/LoadText.h"
#include "data/QuestTable.h"
#include "engine/core/DateTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/io/PreferenceStore.h"
#include "kestrel/RecordingFamily.h"
#include "kestrel/api/CloudSync.h"
#include "kestrel/api/FacebookTool.h"
#include "kestrel/api/FirebaseTool.h"
#include "kestrel/api/GameCenter.h"
#include "progress/GameSetting.h"
#include "progress/LoadSave.h"
#include "progress/Player.h"
#include "progress/QuestManager.h"
#include "support/TempDir.h"

namespace progress_test {

using Json = nlohmann::ordered_json;
namespace Api = Quillon::Kestrel::Api;

// 2024-05-01 06:12:45 UTC, a Wednesday.
inline engine::DateTime FixedNow() {
    return engine::DateTime(2024, 5, 1, 6, 12, 45, engine::DateTimeKind::Utc);
}

class ProgressFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(dir.Path().empty());
        engine::DateTime::SetUtcNowSource([this] { return now; });
        Api::GameCenter::Instance().Shutdown();
        Quillon::Kestrel::Common::ServiceFamily::Install(
            std::make_unique<kestrel_test::RecordingFamily>(calls));
        Api::GameCenter::Instance().Initialize(true);
        OpenStore();
        root = engine::GameObject::Create("Game Manager");
        loadSave = root->AddComponent<LoadSave>();
        Wire(*loadSave);
        calls->clear();
    }

    void TearDown() override {
        Api::GameCenter::Instance().Shutdown();
        Quillon::Kestrel::Common::ServiceFamily::Install(nullptr);
        engine::DateTime::ResetUtcNowSource();
    }

    void Wire(LoadSave& ls) {
        ls.SetStore(&store);
        ls.SetRecords(&player, &quests, &setting);
        player.SetLoadSave(&ls);
        quests.SetPlayer(&player);
        quests.SetLoadSave(&ls);
        quests.SetQuestTable(&questTable);
    }

    // The start-up order of the application root.
    void StartUp() {
        loadSave->Init();
        loadSave->LoadSettingFromLocalFile();
        (void)loadSave->LoadFromLocalFile();  // a test of a failing start checks the store itself
        loadSave->InitICloudStorage();
    }

    void OpenStore() { ASSERT_TRUE(store.Open(StoreFile())); }

    std::string StoreFile() const { return dir / "prefs.sqlite3"; }

    // What the file holds under a key, read through a second store (the saved state, not memory).
    std::string Stored(const std::string& key) const {
        engine::PreferenceStore reader;
        EXPECT_TRUE(reader.Open(StoreFile())) << StoreFile();
        return reader.GetString(key, "");
    }
    bool StoredHas(const std::string& key) const {
        engine::PreferenceStore reader;
        EXPECT_TRUE(reader.Open(StoreFile())) << StoreFile();
        return reader.HasKey(key);
    }
    Json StoredJson(const std::string& key) const { return Json::parse(Stored(key), nullptr, false); }

    void LoadQuests(const std::string& rows) {
        ASSERT_TRUE(LoadText(
            questTable,
            "QuestId\tType\tTypeOrder\tValue\tRewardType\tRewardCount\tAchieve\tGoogle\tapple\n" + rows,
            "QuestTbl"));
    }

    Api::CloudSync& Cloud() { return *Api::CloudSync::Instance(); }

    testsupport::TempDir dir;
    engine::DateTime now = FixedNow();
    kestrel_test::Calls calls = std::make_shared<std::vector<std::string>>();
    engine::Runtime rt;
    engine::PreferenceStore store;
    QuestTable questTable;
    Player player;
    QuestManager quests;
    GameSetting setting;
    engine::GameObject* root = nullptr;
    LoadSave* loadSave = nullptr;
};

}  // namespace progress_test
