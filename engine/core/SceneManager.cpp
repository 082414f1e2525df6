/*
 * Scene requests are noted here and carried out at fixed points of a frame. Advance raises the
 * progress of an asynchronous load at the start, and Activate near the end serves a synchronous
 * request first, then an asynchronous one that is ready. Both kinds, like the immediate load, end
 * in Build.
 */
#include "engine/core/SceneManager.hpp"

#include <algorithm>
#include <map>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"

namespace engine {

namespace {
std::map<std::string, SceneBuilder>& Registry() {
  static std::map<std::string, SceneBuilder> registry;
  return registry;
}
}  // namespace

void SceneManager::Register(const std::string& name, SceneBuilder builder) { Registry()[name] = std::move(builder); }
bool SceneManager::IsRegistered(const std::string& name) { return Registry().count(name) > 0; }
void SceneManager::ResetRegistry() { Registry().clear(); }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  if (!IsRegistered(name)) {
    Log::Error("LoadSceneAsync: no scene named '" + name + "'");
    return nullptr;
  }
  if (pending_) {
    Log::Warning("LoadSceneAsync: '" + pending_->sceneName + "' is still loading; '" + name + "' replaces it");
  }
  pending_ = std::make_shared<AsyncOperation>();
  pending_->sceneName = name;
  pendingFrames_ = 0;
  return pending_;
}

void SceneManager::LoadScene(const std::string& name) {
  if (!IsRegistered(name)) {
    Log::Error("LoadScene: no scene named '" + name + "'");
    return;
  }
  syncPending_ = name;
}

bool SceneManager::LoadSceneImmediate(const std::string& name) {
  if (!IsRegistered(name)) {
    Log::Error("LoadScene: no scene named '" + name + "'");
    return false;
  }
  Build(name);
  return true;
}

void SceneManager::Advance() {
  if (!pending_) return;
  ++pendingFrames_;
  // With the default of 3 frames progress goes about 0.3, 0.6, 0.9; the cap holds it there while
  // activation is not allowed.
  float step = 0.9f / static_cast<float>(std::max(1, framesToLoad));
  pending_->progress = std::min(0.9f, step * static_cast<float>(pendingFrames_));
}

void SceneManager::Activate() {
  if (!syncPending_.empty()) {
    std::string name = std::move(syncPending_);
    syncPending_.clear();
    Build(name);
  }
  if (pending_ && pending_->progress >= 0.9f && pending_->allowSceneActivation) {
    // The request is cleared before Build, so a load that the builder itself asks for is kept for
    // a later frame.
    auto op = pending_;
    pending_.reset();
    Build(op->sceneName);
    op->progress = 1.0f;
    op->isDone = true;
  }
}

void SceneManager::Build(const std::string& name) {
  world_.DestroySceneObjects();
  active_ = name;
  // A copy, so the builder stays intact while it runs even if it registers its own name anew.
  auto builder = Registry()[name];
  try {
    builder(world_);
  } catch (const std::exception& e) {
    Log::Error("Building scene '" + name + "' failed: " + e.what());
  }
  sceneLoaded(name);
}

}  // namespace engine
