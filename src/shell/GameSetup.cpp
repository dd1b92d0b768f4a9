/*
 * Puts one run of the game together and takes it apart again. RunGame makes a session, whose
 * constructor opens the display; the roots are built after that, in a separate step when running
 * in a browser. Run then passes Setup to the application, which registers scenes and script
 * operations, prepares a script, replay or autoplay, and loads the entry scene last. The state
 * dump stands apart from the session: it looks up the live managers each time, so it also works
 * before any stage exists.
 */
#include "shell/GameSetup.h"

#include <cstdio>
#include <memory>

#include <filesystem>
#include <fstream>
#include <memory>

#include <SDL.h>
#include <nlohmann/json.hpp>

#include "ads/RewardedAd.h"
#include "data/ItemData.h"
#include "data/LevelDifficulty.h"
#include "engine/app/Application.h"
#include "engine/app/Automation.h"
#include "engine/app/DisplayHookup.h"
#include "engine/app/ScriptPlayer.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/Platform.h"
#include "engine/core/Runtime.h"
#include "engine/io/FileWrite.h"
#include "engine/io/Log.h"
#include "engine/io/Paths.h"
#include "engine/io/PreferenceStore.h"
#include "engine/render/Display.h"
#include "kestrel/api/PromotionTool.h"
#include "progress/Player.h"
#include "progress/QuestManager.h"
#include "rewards/RewardVideoAdsButton.h"
#include "shell/AutoplayDirector.h"
#include "shell/EntryScene.h"
#include "shell/GameManager.h"
#include "shell/GameRoots.h"
#include "shell/SceneType.h"
#include "shell/art/ArtAhead.h"
#include "shell/art/ArtCache.h"
#include "shell/dashboard/GameServiceWindows.h"
#include "shell/mainmenu/MainMenuScene.h"
#include "shell/replay/ReplayLibrary.h"
#include "shell/stagescreen/GameStageScene.h"
#include "shell/stagescreen/StageScreenAutomation.h"
#include "shell/tutorial/TutorialScene.h"
#include "shell/windows/DialogName.h"
#include "shell/windows/ProgressNotice.h"
#include "stage/GameStageManager.h"
#include "stage/StageResultData.h"
#include "stage/StageStateManager.h"

// LoadScene takes the same integer values, so this has to run before Setup loads the entry scene.
void RegisterScenes(engine::SceneManager& scenes) {
    scenes.Register(static_cast<int>(SceneType::Entry), "Entry", BuildEntryScene);
    scenes.Register(static_cast<int>(SceneType::MainMenu), "MainMenu", BuildMainMenuScene);
    scenes.Register(static_cast<int>(SceneType::GameStage), "GameStage",
                    [](engine::Scene& s) { BuildGameStageScene(s); });
    scenes.Register(static_cast<int>(SceneType::Tutorial), "Tutorial", BuildTutorialScene);
}

// The two strings are the names an operation is registered under, separate from the C++
// identifiers. Renaming a method here leaves them as they are, and changing a string changes what
// a script must call.
void RegisterGameAutomation() {
    ads::RewardedAd::RegisterAutomation();
    RewardVideoAdsButton::RegisterAutomation();
    RegisterMainMenuAutomation();
    RegisterWindowsAutomation();
    RegisterProgressNoticeAutomation();
    RegisterDashboardAutomation();
    RegisterStageScreenAutomation();
    RegisterTutorialAutomation();
    engine::Automation::Register<GameManager>("GameManager", "OnVideoAdsRewardTest",
                                              &GameManager::OnVideoAdsRewardTest);
    engine::Automation::Register<GameManager>("GameManager", "LoadFromCloud", &GameManager::LoadFromCloud);
    engine::Automation::Register<GameManager>("GameManager", "SaveToCloud", &GameManager::SaveToCloud);
}

// The ordered JSON type keeps keys in the order they are assigned, so moving an assignment changes
// the layout of the written file.
std::string DumpGameState() {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    GameManager* gm = GameManager::Instance();
    // Until a game manager exists the run counts as being in the entry scene.
    j["scene"] = gm ? ToString(gm->CurrentScene) : "Entry";
    GameStageManager* stage = engine::FindObjectOfType<GameStageManager>(true);
    if (stage) {
        j["stageState"] = ToString(stage->State());
    } else {
        j["stageState"] = nullptr;
    }
    // A stage may exist without result data, so the two are tested separately. With no data the
    // numbers are 0, and with no stage the combo is 1, the factor that changes nothing.
    const StageResultData* result = stage ? stage->stageData() : nullptr;
    j["score"] = result ? result->Score : 0;
    j["level"] = result ? result->Level : 0;
    j["lines"] = result ? result->Lines : 0;
    j["totalLines"] = result ? result->TotalLines : 0;
    j["combo"] = stage ? stage->comboScore().xScore() : 1.0f;
    // Without a game manager these keys are left out altogether, not written as zero or null, so a
    // reader must allow for their absence.
    if (gm) {
        Player& p = gm->player();
        QuestManager& q = gm->questManager();
        j["gold"] = p.Gold();
        j["difficulty"] = ToString(p.currentLevelDifficulty_);
        j["tutorial"] = p.Tutorial();
        nlohmann::ordered_json items = nlohmann::ordered_json::array();
        for (const ItemData& item : p.SelectedItemList()) items.push_back(item.itemId_);
        j["selectedItems"] = items;
        j["gameCount"] = q.gameCount_;
        j["scoreHigh"] = q.scoreHigh_;
        j["scoreHighEasy"] = q.scoreHighEasy_;
        j["scoreHighNormal"] = q.scoreHighNormal_;
        j["scoreHighHard"] = q.scoreHighHard_;
    }
    nlohmann::ordered_json windows = nlohmann::ordered_json::array();
    for (const std::string& name : ShownDialogs()) windows.push_back(name);
    j["windows"] = windows;
    // The column is reported only while playing or checking lines. In those states column 3 gives
    // 3, while a negative column gives null, as does any other state.
    const bool inPlay =
        stage && (stage->State() == StageState::SS_Play || stage->State() == StageState::SS_CheckLine);
    const int column = inPlay ? stage->MoverColumn() : -1;
    if (column >= 0) {
        j["moverColumn"] = column;
    } else {
        j["moverColumn"] = nullptr;
    }
    return j.dump(2);
}

// Has the signature of the script player's dump hook, where Setup installs it. A failed write is
// logged here with its reason, so the caller only needs the result.
bool WriteGameState(const std::string& path) {
    std::string why;
    if (!engine::WriteWholeFile(path, DumpGameState() + '\n', &why)) {
        engine::Log::Error("Cannot write the game state " + path + ": " + why);
        return false;
    }
    return true;
}

namespace {

// Also sets the data folder, and does so before asking for the paths, so that they are read with
// the chosen folder in place. An empty option leaves the folder unchanged.
GameRoots::Options RootsOf(const engine::AppOptions& o) {
    if (!o.dataDir.empty()) engine::Paths::SetDataDir(o.dataDir);
    GameRoots::Options roots;
    roots.preferencesPath = engine::PreferenceStore::DefaultPath();
    roots.artCacheRoot = engine::Paths::TemporaryCachePath() + "/art";
    roots.artCacheRevision = ArtCache::BuildRevision();
    return roots;
}

}  // namespace

// Once the delegated constructor has returned, the object counts as constructed: if BuildRoots
// throws, the destructor still runs and closes the display.
GameSession::GameSession(engine::Application& app) : GameSession(app, RootsLater{}) {
    BuildRoots();
}

GameSession::GameSession(engine::Application& app, RootsLater)
    : app_(app), display_(std::make_unique<engine::Display>()) {
    // Offscreen frames need no GL driver (it would only cost start-up time and memory).
    if (app_.Headless()) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The window shows while the roots load the art (painted on a build's first start).
    const engine::AppOptions& options = app_.Options();
    // RootsOf sets the folder too, but on the desktop it runs only after this constructor body,
    // and the display opens before that.
    if (!options.dataDir.empty()) engine::Paths::SetDataDir(options.dataDir);
    // A failure is logged and the session goes on; Setup tries once more.
    if (!engine::OpenDisplay(*display_, app_, "Torello"))
        engine::Log::Error("The display could not be opened");
}

// A second call does nothing. A session made with RootsLater needs this call before roots() is
// used, since that dereferences the pointer unchecked.
void GameSession::BuildRoots() {
    if (!roots_) roots_ = std::make_unique<GameRoots>(RootsOf(app_.Options()));
}

GameSession::~GameSession() {
    // Every scene object points into the roots: they are torn down (OnDisable, OnDestroy) first.
    engine::Runtime& rt = app_.GetRuntime();
    // There may be no active scene, for example when Setup gave up before loading the entry scene.
    if (engine::Scene* active = rt.Scenes().ActiveScene()) rt.TearDownScene(*active);
    rt.TearDownScene(rt.Scenes().KeptScene());
    display_->Close();
    roots_.reset();
}

// Returns false for an unreadable script or a refused replay. Both ask the application to quit
// with code 2 and leave before the entry scene is loaded.
bool GameSession::Setup() {
    engine::Application& a = app_;
    const engine::AppOptions& o = a.Options();
    if (!display_->IsOpen() && !engine::OpenDisplay(*display_, a, "Torello"))
        engine::Log::Error("The display could not be opened");
    engine::Display* shown = display_.get();
    Quillon::Kestrel::Api::PromotionTool::SetScreenCapture(
        [shown](const std::string& path) { shown->SaveScreenshot(path); });
    if (!a.Headless()) engine::AudioDevice::Open();
    RegisterScenes(a.GetRuntime().Scenes());
    RegisterGameAutomation();
    // The desktop game service opens its leaderboard and achievement windows through these.
    InstallGameServiceScreens();
    if (!o.scriptFile.empty()) {
        // The display supplies the hooks; only the dump is replaced, with the game's own state
        // writer.
        engine::ScriptHooks hooks = engine::DisplayScriptHooks(*display_);
        hooks.dump = WriteGameState;
        script_ = std::make_unique<engine::ScriptPlayer>(a, hooks);
        std::string error;
        if (!script_->LoadFile(o.scriptFile, error)) {
            engine::Log::Error(error);
            a.Quit(2);
            return false;
        }
        // The handler captures this session, so the session must outlive the last frame. The same
        // holds for the close check below.
        a.betweenFrames.Subscribe([this] { script_->Tick(); });
    }
    // A replay takes precedence: when one is named, the autoplay flag is ignored.
    if (const std::string replay = o.Value("replay"); !replay.empty()) {
        const StageReplayDecoded d = ReplayLibrary::Read(replay);
        if (!d.replay) {
            engine::Log::Error("replay " + replay + " refused: " + d.error);
            a.Quit(2);
            return false;
        }
        // The decoded replay is copied into shared ownership because the local result ends with
        // this block, while the stage plays it later.
        ReplayLibrary::Watch(std::make_shared<const StageReplay>(*d.replay), true);
        // Headless, the replay plays as fast as the game logic does.
        if (a.Headless()) a.SetFrameRateCap(0);
    } else if (o.Flag("autoplay")) {
        // The director must survive scene changes, since it is created before the entry scene and
        // has to carry on through the scenes that follow.
        engine::GameObject* director = engine::GameObject::Create("Autoplay Director");
        engine::GameObject::DontDestroyOnLoad(director);
        director->AddComponent<AutoplayDirector>();
    }
    a.betweenFrames.Subscribe([this] {
        if (display_->CloseRequested()) app_.Quit(0);
    });
    // Comes last, so the scene builders are registered and any replay is already waiting when the
    // entry scene loads.
    a.GetRuntime().Scenes().LoadScene(static_cast<int>(SceneType::Entry));
    return true;
}

// Setup runs inside the application's run, so its result comes back through the captured flag. A
// failed Setup gives 2 whatever code the application returns.
int GameSession::Run() {
    bool ok = true;
    const int code = app_.Run([&](engine::Application&) { ok = Setup(); });
    return ok ? code : 2;
}

namespace {

int RunSession(engine::Application& app) {
    // On the heap and let go of only after the run: in a browser the frames go on after this
    // function has left (engine::RunFrames), so nothing they use may live on its stack.
    auto* session = new GameSession(app);
    const int code = session->Run();
    delete session;
    return code;
}

}  // namespace

int RunGame(engine::Application& app) {
    if constexpr (engine::platform::kBrowser) {
        // A page paints a build's pictures between frames before the roots read them back (the
        // desktop paints them on all its cores as the roots are built).
        // Then the display is opened, and the roots are built, each in a frame of its own.
        const GameRoots::Options roots = RootsOf(app.Options());
        // Uses the same folder and revision the roots will use, so that they find the pictures
        // painted here.
        auto ahead = std::make_shared<ArtAhead>(roots.artCacheRoot, roots.artCacheRevision);
        // Both callbacks share this slot. While it holds null, painting is still going on.
        auto session = std::make_shared<GameSession*>(nullptr);
        return engine::RunBeforeFrames(
            [ahead, session, &app] {
                // The returned value is progress, and 1 ends the preparation. Painting fills the
                // first nine tenths: half painted gives 0.45. The call that finishes painting also
                // makes the session and returns 0.95, and the next one builds the roots and
                // returns 1.
                if (!*session) {
                    const float painted = ahead->Step();
                    if (painted < 1.0f) return 0.9f * painted;
                    *session = new GameSession(app, GameSession::RootsLater{});
                    return 0.95f;
                }
                (*session)->BuildRoots();
                return 1.0f;
            },
            [session] {
                const int code = (*session)->Run();
                delete *session;
                return code;
            });
    }
    return RunSession(app);
}
