/*
 * Creates a shared host object for routines on demand and stops routines running on it.
 */
#include "game/core/Utils/GlobalCoroutineRunner.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"

namespace game {

GlobalCoroutineRunner* GlobalCoroutineRunner::Instance() {
  // The object is checked as well as the component, so no routine is started on a destroyed host.
  if (GlobalCoroutineRunner* runner = instance_.Get(); runner && !runner->gameObject().IsDestroyed()) return runner;
  engine::World* world = engine::World::Current();
  if (!world) {
    engine::Log::Error("GlobalCoroutineRunner: there is no world to run routines in.");
    return nullptr;
  }
  engine::GameObject* go = world->CreateObject("GlobalCoroutineRunner");
  instance_ = go->AddComponent<GlobalCoroutineRunner>();
  // A scene load would otherwise remove the host together with its routines.
  world->DontDestroyOnLoad(go);
  return instance_.Get();
}

void GlobalCoroutineRunner::Stop(const engine::RoutineHandle& handle) {
  if (!handle.Task()) return;
  StopRoutine(handle);
}

}  // namespace game
