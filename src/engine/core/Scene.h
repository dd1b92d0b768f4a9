#pragma once
// Scenes: a list of scenes by build index, one active scene at a time plus the scene of objects
// kept through loads. A load is requested at any time and happens at the end of the frame.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

class GameObject;

class Scene {
  public:
    Scene(std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    std::vector<GameObject*> GetRootGameObjects() const;

  private:
    friend class GameObject;
    friend class SceneManager;
    friend class Runtime;

    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

class SceneManager {
  public:
    using Builder = std::function<void(Scene&)>;

    SceneManager();
    ~SceneManager();

    // Scene `buildIndex` is made by `builder` each time it is loaded.
    void Register(int buildIndex, std::string name, Builder builder);
    // Replaces the active scene at the end of the current frame.
    void LoadScene(int buildIndex);
    bool LoadPending() const { return pending_.has_value(); }

    Scene* ActiveScene() const { return active_.get(); }
    int ActiveSceneIndex() const;
    Scene& KeptScene() { return *kept_; }
    // The kept scene first, then the active one.
    std::vector<Scene*> LoadedScenes() const;

    Event<Scene&> sceneLoaded;

  private:
    friend class Runtime;
    struct Entry {
        int buildIndex;
        std::string name;
        Builder builder;
    };

    void SwitchIfRequested();
    void UnloadActive();

    std::vector<Entry> entries_;
    std::unique_ptr<Scene> kept_;
    std::unique_ptr<Scene> active_;
    std::optional<int> pending_;
};

}  // namespace engine
