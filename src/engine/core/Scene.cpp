/*
 * Keeps a table of scene builders by build index and swaps the active scene in two stages.
 * LoadScene only records the wanted index; SwitchIfRequested later looks it up, unloads the old
 * scene, runs the builder on a new one and then announces it. The kept scene takes no part in the
 * swap.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/io/Log.h"

namespace engine {

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
Scene::~Scene() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    out.reserve(roots_.size());
    for (const auto& r : roots_) out.push_back(r.get());
    return out;
}

SceneManager::SceneManager()
    : kept_(std::make_unique<Scene>("DontDestroyOnLoad", -1)),
      active_(std::make_unique<Scene>("Untitled", -1)) {}

SceneManager::~SceneManager() = default;

void SceneManager::Register(int buildIndex, std::string name, Builder builder) {
    // Registering an index again replaces its entry, so the search in SwitchIfRequested has at
    // most one match.
    std::erase_if(entries_, [buildIndex](const Entry& e) { return e.buildIndex == buildIndex; });
    entries_.push_back({buildIndex, std::move(name), std::move(builder)});
}

void SceneManager::LoadScene(int buildIndex) {
    pending_ = buildIndex;
}

int SceneManager::ActiveSceneIndex() const {
    return active_ ? active_->buildIndex() : -1;
}

std::vector<Scene*> SceneManager::LoadedScenes() const {
    std::vector<Scene*> out{kept_.get()};
    if (active_) out.push_back(active_.get());
    return out;
}

void SceneManager::UnloadActive() {
    if (!active_) return;
    // The teardown runs while active_ still holds the scene; the reset after it frees the scene
    // and its roots.
    if (Runtime* rt = Runtime::Current()) rt->TearDownScene(*active_);
    active_.reset();
}

void SceneManager::SwitchIfRequested() {
    if (!pending_) return;
    const int index = *pending_;
    // Cleared before the builder and listeners run, so a LoadScene they make stays pending for the
    // next call.
    pending_.reset();
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [index](const Entry& e) { return e.buildIndex == index; });
    if (it == entries_.end()) {
        Log::Error("Scene with build index " + std::to_string(index) + " is not in the scene list");
        return;
    }
    // A copy, because a builder that calls Register would change entries_ and invalidate the
    // iterator.
    const Entry entry = *it;
    UnloadActive();
    active_ = std::make_unique<Scene>(entry.name, entry.buildIndex);
    if (entry.builder) entry.builder(*active_);
    sceneLoaded.Invoke(*active_);
}

}  // namespace engine
