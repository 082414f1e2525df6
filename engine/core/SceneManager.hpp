#pragma once
// Scenes are builder functions registered by name. Loading is asynchronous: progress rises to 0.9
// over a few frames, then waits until activation is allowed; activation destroys every object that
// does not survive loads, runs the builder and raises sceneLoaded with the name.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/Event.hpp"
#include "engine/core/StaticState.hpp"

namespace engine {

class World;

class AsyncOperation {
 public:
  float progress = 0;             // 0..0.9 while loading, 1 when done
  bool allowSceneActivation = true;
  bool isDone = false;
  std::string sceneName;
};

using SceneBuilder = std::function<void(World&)>;

class SceneManager {
 public:
  explicit SceneManager(World& world) : world_(world) {}

  // Builders are process-wide: register once, every world can load them.
  static void Register(const std::string& name, SceneBuilder builder);
  static bool IsRegistered(const std::string& name);
  static void ResetRegistry();
  static inline const engine::StaticState resetsWith_{&ResetRegistry};

  // None when no builder has that name (logged).
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  // Loads at the end of the current frame.
  void LoadScene(const std::string& name);
  // Builds right now (start-up and tests).
  bool LoadSceneImmediate(const std::string& name);

  const std::string& ActiveSceneName() const { return active_; }
  bool IsLoading() const { return static_cast<bool>(pending_); }
  // A load of either kind is on its way: the scene's objects may go at the end of this frame.
  bool IsLoadPending() const { return static_cast<bool>(pending_) || !syncPending_.empty(); }
  Event<const std::string&> sceneLoaded;

  // How many frames a load takes to reach 0.9 (tests may shorten it).
  int framesToLoad = 3;

  void Advance();    // called at the start of each frame
  void Activate();   // called at the end of each frame

 private:
  void Build(const std::string& name);

  World& world_;
  std::string active_;
  std::shared_ptr<AsyncOperation> pending_;
  int pendingFrames_ = 0;
  std::string syncPending_;
};

}  // namespace engine
