#pragma once
// Stand-ins for the tutorial and the quests, so the expedition loop's calls into them can be seen,
// plus small builders for the objects the loop's tests need.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/World.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "game/enemies/MobController.hpp"
#include "game/enemies/MobSpawner.hpp"
#include "game/quests/QuestTutorialSystem/QuestManager.hpp"
#include "game/quests/QuestTutorialSystem/TutorialManager.hpp"
#include "game/world/SpawnZone.hpp"

namespace loopfakes {

// An enemy as the zone manager sees it: a controller on an object that never runs its steps.
inline game::MobController* MakeEnemy(engine::World& world, engine::Vector2 at, const std::string& name = "Enemy") {
  engine::GameObject* go = world.CreateObject(name);
  go->SetActive(false);
  go->transform().SetPosition({at.x, at.y, 0});
  return go->AddComponent<game::MobController>();
}

class Tutorial : public game::TutorialManager {
 public:
  std::vector<std::string> events;
  int arenaResets = 0;
  void Awake() override { instance_ = this; }
  void HandleGameEvent(game::TutorialConditionType type, const std::string& id,
                       const std::vector<std::string>&) override {
    events.push_back(std::to_string(static_cast<int>(type)) + " " + id);
  }
  void ResetArenaStateForNewSession() override { ++arenaResets; }
};

class Quests : public game::QuestManager {
 public:
  std::vector<std::string> progress;
  void Awake() override { instance_ = this; }
  void UpdateObjectiveProgress(game::ObjectiveType type, const std::string& id, int amount) override {
    progress.push_back(std::to_string(static_cast<int>(type)) + " " + id + " " + std::to_string(amount));
  }
};

// A box on `layer` at `at`; a trigger when asked.
inline engine::BoxCollider2D* MakeBox(engine::World& world, const std::string& name, engine::Vector2 at,
                                      engine::Vector2 size, int layer = 0, bool trigger = false) {
  engine::GameObject* go = world.CreateObject(name);
  go->transform().SetPosition({at.x, at.y, 0});
  go->layer = layer;
  auto* box = go->AddComponent<engine::BoxCollider2D>();
  box->SetSize(size);
  box->SetIsTrigger(trigger);
  return box;
}

}  // namespace loopfakes
