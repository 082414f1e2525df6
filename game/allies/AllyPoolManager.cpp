/*
 * Keeps switched-off allies in one queue per type and hands them out again instead of
 * instantiating new ones. Awake fills the queues, GetAlly takes from the front or creates an ally
 * when none is left, and ReturnAlly switches the object off and queues it at the back. The active
 * flag doubles as the mark for "not queued", so queued objects must stay off. PoolableAlly
 * remembers the type and turns the ally's components off and on around its stay.
 */
#include "game/allies/AllyPoolManager.hpp"

#include <exception>

#include "engine/core/Format.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider2D.hpp"
#include "game/allies/BaseCalledMob.hpp"
#include "game/characters/CharacterBuilder.hpp"

namespace game {

void AllyPoolManager::Awake() {
  // A manager that fails the claim leaves its pools empty, and Start repeats the check before
  // running Prepare.
  if (!instance_.Claim(*this, InstanceLife::Scene)) return;
  for (const PoolInfo& info : poolSettings) {
    if (info.prefab.empty() || info.allyType.empty()) continue;
    auto& queue = pools[info.allyType];
    queue.clear();  // a later entry of the same type replaces the earlier one's queue
    prefabMap[info.allyType] = info.prefab;
    for (int i = 0; i < info.initialSize; ++i) {
      engine::GameObject* go = CreateNewAlly(info.allyType, info.prefab);
      // Further copies would fail on the same template and repeat the warning.
      if (!go) break;
      go->SetActive(false);
      queue.emplace_back(go);
    }
  }
}

void AllyPoolManager::Start() {
  if (instance_.Get() == this) StartRoutine(Prepare());
}

void AllyPoolManager::OnDestroy() { instance_.Release(*this); }

engine::Routine AllyPoolManager::Prepare() {
  co_await engine::WaitSeconds{0.2f};
  for (size_t i = 0; i < poolSettings.size(); ++i) {
    // The loop goes by index and works on a copy, so a change to poolSettings during a wait leaves
    // no dangling reference.
    const PoolInfo info = poolSettings[i];
    if (info.allyType.empty() || info.prefab.empty() || prepared_.count(info.allyType)) continue;
    engine::GameObject* go = GetAlly(info.allyType);
    if (!go) continue;
    try {
      if (auto* builder = go->GetComponent<CharacterBuilder>()) {
        builder->SetMob(info.allyType);
        builder->Rebuild();
        prepared_.insert(info.allyType);
      }
    } catch (const std::exception& e) {
      engine::Log::Warning(std::string("AllyPoolManager: dressing a ") + info.allyType + " failed: " + e.what(), go);
    }
    // Also reached after a failed rebuild; otherwise the borrowed ally would stay active in the
    // scene.
    ReturnAlly(go, info.allyType);
    co_await engine::NextFrame{};
  }
}

engine::GameObject* AllyPoolManager::CreateNewAlly(const std::string& allyType, const std::string& prefab) {
  engine::GameObject* go = world().Instantiate(prefab);
  if (!go) {
    engine::Log::Warning("AllyPoolManager: no template '" + prefab + "' for the " + allyType + " pool", &gameObject());
    return nullptr;
  }
  go->name = engine::Format("Pooled_{0}_{1}", allyType, go->GetInstanceID());
  auto* poolable = go->GetComponent<PoolableAlly>();
  if (!poolable) poolable = go->AddComponent<PoolableAlly>();
  poolable->allyType = allyType;
  return go;
}

// Gives null for a type without a queue or when instantiating fails. The pool has no upper limit:
// with two queued allies, a third request creates a new one, which joins the queue when it is
// returned.
engine::GameObject* AllyPoolManager::GetAlly(const std::string& allyType) {
  auto it = pools.find(allyType);
  if (it == pools.end()) return nullptr;
  auto& queue = it->second;
  while (!queue.empty()) {
    engine::GameObject* go = queue.front().Get();
    queue.pop_front();
    if (!go || go->IsDestroyed()) continue;  // removed meanwhile (a scene change)
    go->SetActive(true);
    return go;
  }
  return CreateNewAlly(allyType, prefabMap[allyType]);
}

void AllyPoolManager::ReturnAlly(engine::GameObject* allyObject, const std::string& allyType) {
  if (!allyObject) return;
  auto it = pools.find(allyType);
  if (it == pools.end()) {
    world().Destroy(allyObject);
    return;
  }
  // An object already switched off was queued before: queued once only.
  if (!allyObject->activeSelf()) return;
  allyObject->SetActive(false);
  it->second.emplace_back(allyObject);
}

void PoolableAlly::ReturnToPool() {
  if (isReturningToPool || !gameObject().activeInHierarchy()) return;
  // Blocks a second call made while this one is still switching components off.
  isReturningToPool = true;
  AllyPoolManager* pool = AllyPoolManager::Instance();
  if (!pool) {
    world().Destroy(&gameObject());
    return;
  }
  for (BaseCalledMob* ally : gameObject().GetComponents<BaseCalledMob>()) ally->SetEnabled(false);
  for (engine::Collider2D* collider : gameObject().GetComponents<engine::Collider2D>()) collider->SetEnabled(false);
  pool->ReturnAlly(&gameObject(), allyType);
  isReturningToPool = false;
}

// Turns back on what ReturnToPool turned off, so a reused ally can act and collide again.
void PoolableAlly::OnEnable() {
  isReturningToPool = false;
  for (BaseCalledMob* ally : gameObject().GetComponents<BaseCalledMob>()) ally->SetEnabled(true);
  for (engine::Collider2D* collider : gameObject().GetComponents<engine::Collider2D>()) collider->SetEnabled(true);
}

}  // namespace game
