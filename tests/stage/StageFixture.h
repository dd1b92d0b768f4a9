#pragma once
// A stage scene in a runtime with a hand-stepped clock, connected to a host whose level table,
// gold, items and settings a test sets, and which records what the stage asked of it. The scene
// is the stage's board with a screen that records (RecordingStageScreen.h); a fixture for the
// game's real stage screen builds the whole scene instead (BuildScene).

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "RecordingStageScreen.h"
#include "data/ItemData.h"
#include "data/LevelData.h"
#include "data/LevelTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/io/Log.h"
#include "stage/Bucket.h"
#include "stage/GameStageManager.h"
#include "stage/Mover.h"
#include "stage/StageHost.h"
#include "stage/StageTouchSensor.h"
#include "stage/Torus.h"

inline LevelData MakeLevel(int level, int lines, int buckets, int capacity, int kinds, float xSpeed = 1.0f,
                           float xScore = 1.0f, int scorePerTorus = 10, float goldDelay = 0.0f,
                           int specialPct = 0) {
    LevelData d;
    d.level_ = level;
    d.lines_ = lines;
    d.bucketCount_ = buckets;
    d.bucketCapacity_ = capacity;
    d.torusKinds_ = kinds;
    d.specialTorusPct_ = specialPct;
    d.xSpeed_ = xSpeed;
    d.xScore_ = xScore;
    d.scorePerTorus_ = scorePerTorus;
    d.goldTorusGenDelay_ = goldDelay;
    return d;
}

class TestStageHost : public StageHost {
  public:
    LevelTable table;
    const LevelTable* shippedTable = nullptr;  // the game's own table, when a test loads it
    LevelDifficulty difficulty = LevelDifficulty::Easy;
    std::vector<ItemData> items;
    int gold = 0;
    bool useSwipe = true;
    float swipeDistance = 0.4f;
    float flickSensitivity = 1.5f;

    std::vector<StageEvent> events;
    std::vector<std::string> sounds;
    bool bgmPlaying = false;
    int questChecks = 0;
    int records = 0;
    bool lastRanked = false;
    StageData lastQuestResult;
    int saves = 0;
    int mainMenuLoads = 0;
    int bestScore = 0;
    std::vector<std::pair<StageEffect, int>> effects;  // every event sound, with its step
    std::function<void(StageEffect, int)> onEffect;    // a test's own player of them

    void SetLevels(LevelDifficulty d, std::vector<LevelData> rows) {
        LevelGroup& g = table.levelGroupList_.emplace_back();
        g.lvDifficulty_ = d;
        for (const LevelData& r : rows) g.levelList_.push_back(r);
    }

    const LevelData* GetLevelData(LevelDifficulty lvDif, int level) override {
        return (shippedTable ? *shippedTable : table).GetLevelData(lvDif, level);
    }
    LevelDifficulty CurrentLevelDifficulty() override { return difficulty; }
    int GoldBalance() override { return gold; }
    std::vector<const ItemData*> SelectedItemList() override {
        std::vector<const ItemData*> out;
        for (const ItemData& i : items) out.push_back(&i);
        return out;
    }
    int AddGold(int addValue, bool) override {
        if (gold + addValue < 0) return -1;
        gold += addValue;
        return gold;
    }
    void QuestClearCheckByStageResult(const StageData& stageData, LevelDifficulty) override {
        ++questChecks;
        lastQuestResult = stageData;
    }
    // Counts a game once however often it is recorded, as the quest records do.
    void RecordGameResult(const StageData& game, const StageData* recordedBefore, LevelDifficulty,
                          bool ranked) override {
        ++records;
        if (!recordedBefore) ++questChecks;
        lastQuestResult = game;
        lastRanked = ranked;
    }
    int GetHighScoreByDifficulty() override { return bestScore; }
    void SaveToLocalFile() override { ++saves; }
    bool UseSwipe() override { return useSwipe; }
    float SwipeDistance() override { return swipeDistance; }
    float FlickSensitivity() override { return flickSensitivity; }
    void SendEvent(const StageEvent& event) override { events.push_back(event); }
    void PlaySound(StageSound sound) override {
        sounds.push_back(Name(sound));
        if (sound == StageSound::GameStageBGM) bgmPlaying = true;
    }
    void StopSound(StageSound sound) override {
        sounds.push_back(std::string("stop ") + Name(sound));
        if (sound == StageSound::GameStageBGM) bgmPlaying = false;
    }
    bool IsSoundPlaying(StageSound sound) override { return sound == StageSound::GameStageBGM && bgmPlaying; }
    void PlayEffect(StageEffect effect, int step) override {
        effects.emplace_back(effect, step);
        if (onEffect) onEffect(effect, step);
    }
    void ChangeSceneToMainMenu() override { ++mainMenuLoads; }

    int CountEvents(const std::string& name) const {
        int n = 0;
        for (const auto& e : events) n += e.name == name ? 1 : 0;
        return n;
    }
    int CountSounds(const std::string& name) const {
        int n = 0;
        for (const auto& s : sounds) n += s == name ? 1 : 0;
        return n;
    }

  private:
    static const char* Name(StageSound s) {
        switch (s) {
            case StageSound::GameStageBGM:
                return "gameStageBGM";
            case StageSound::Tick:
                return "tick";
            case StageSound::Tock:
                return "tock";
            case StageSound::NormalButtonClick:
                return "normalButtonClick";
        }
        return "?";
    }
};

class StageTest : public ::testing::Test {
  protected:
    static constexpr double kFrame = 1.0 / 60.0;

    RecordingStageScreen screen;  // outlives the scene
    engine::Runtime rt;
    TestStageHost host;
    GameStageManager* stage = nullptr;

    // Easy: 3 buckets of 8, one ring type unless a test says otherwise.
    void SetUp() override {
        engine::Random::Seed(1);
        host.SetLevels(LevelDifficulty::Easy, {MakeLevel(1, 10, 3, 8, 1), MakeLevel(2, 10, 3, 8, 1, 1.5f)});
    }

    // The stage scene: the board and the recording screen.
    virtual GameStageManager* BuildScene(engine::Scene& /*scene*/) {
        return BuildRecordedStage(&host, screen);
    }

    // Builds the stage scene; the next Step is the stage's first frame.
    void Load() {
        rt.Scenes().Register(2, "GameStage", [this](engine::Scene& s) { stage = BuildScene(s); });
        rt.Scenes().LoadScene(2);
        rt.Step(0.0);
        ASSERT_NE(stage, nullptr);
    }

    void Frame() { rt.Step(kFrame); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Steps frames until `seconds` of clock time have passed.
    void RunFor(double seconds) {
        const double until = engine::Time::GameTime() + seconds - 1e-9;
        while (engine::Time::GameTime() < until) Frame();
    }
    // Loads and runs the start until play has begun (frame 3).
    void StartPlay() {
        Load();
        Frames(3);
        ASSERT_EQ(stage->State(), StageState::SS_Play);
    }

    Bucket* B(int i) const { return stage->BucketAt(i); }

    // Puts rings of these types (bottom first) on a bucket without the row check running.
    void Fill(int bucket, const std::vector<int>& types) {
        Bucket* b = B(bucket);
        const bool was = b->IsAligning;
        b->IsAligning = true;
        for (int t : types) {
            engine::GameObject* obj = b->torusPref.Instantiate(&b->gameObject());
            Torus* ring = obj->GetComponent<Torus>();
            ring->Init(stage, t);
            ASSERT_TRUE(b->AddToTop(ring));
        }
        b->IsAligning = was;
    }
    std::vector<int> Types(int bucket) const {
        std::vector<int> out;
        for (const Torus* t : B(bucket)->torusList()) out.push_back(t->TypeId());
        return out;
    }
    // A pointer event as the engine's routing delivers it, over world point (x, y) of a pointer
    // pressed at (pressX, pressY).
    engine::PointerEvent At(float x, float y, float pressX, float pressY) const {
        engine::PointerEvent e;
        e.screenPosition = IStageInput::WorldToScreen({x, y});
        e.pressScreenPosition = IStageInput::WorldToScreen({pressX, pressY});
        e.delta = e.screenPosition - e.pressScreenPosition;
        e.worldPosition = {x, y, 0.0f};
        e.pressTarget = &stage->touchSensor->gameObject();
        return e;
    }
};
