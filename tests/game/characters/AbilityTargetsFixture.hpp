#pragma once
// What the movement, mark, buff and storm abilities act on: enemies with a MobController on the
// "Enemy" layer, summoned allies whose numbers are read by name, walls of impassable ground, and a
// quest stand-in that records the kills an enemy's own death step reports.
#include <string>
#include <vector>

#include "engine/physics/BoxCollider2D.hpp"
#include "game/allies/BaseCalledMob.hpp"
#include "game/enemies/MobController.hpp"
#include "game/quests/QuestTutorialSystem/QuestManager.hpp"
#include "tests/game/characters/EnemyTargetsFixture.hpp"

namespace abilitytest {

// An ally with the two numbers every ally base has, by name, and no behaviour of its own: it
// stands where the test puts it.
class NamedFieldAlly : public game::BaseCalledMob {
 public:
  float attackCD = 1.5f;
  float moveSpeed = 4;
  void HandleAttack() override {}
  void OnAttackAnimationEvent() override {}
  void Update() override {}
  const engine::TypeInfo* Type() const override {
    static const engine::TypeInfo info = engine::TypeBuilder<NamedFieldAlly>(game::BaseCalledMob::Type())
                                             .Field("attackCD", &NamedFieldAlly::attackCD)
                                             .Field("moveSpeed", &NamedFieldAlly::moveSpeed)
                                             .Build();
    return &info;
  }
};

// An ally whose numbers cannot be read by name.
class NumberlessAlly : public game::BaseCalledMob {
 public:
  void HandleAttack() override {}
  void OnAttackAnimationEvent() override {}
  void Update() override {}
  const engine::TypeInfo* Type() const override { return game::BaseCharacterController::Type(); }
};

// The healer's countdown to its next heal, on top of the ally numbers.
class NamedFieldHealer : public NamedFieldAlly {
 public:
  float healTimer = 2;
  const engine::TypeInfo* Type() const override {
    static const engine::TypeInfo info = engine::TypeBuilder<NamedFieldHealer>(NamedFieldAlly::Type())
                                             .Field("healTimer", &NamedFieldHealer::healTimer)
                                             .Build();
    return &info;
  }
};

// Records the kills reported by the enemies' death step.
class KillLog : public game::QuestManager {
 public:
  int kills = 0;
  void UpdateObjectiveProgress(game::ObjectiveType type, const std::string& id, int) override {
    if (type == game::ObjectiveType::KillEnemies && id == "100kills") ++kills;
  }

 protected:
  void Awake() override { instance_ = this; }
};

class AbilityTargetsTest : public EnemyTargetsTest {
 protected:
  template <class T = NamedFieldAlly>
  T* MakeAlly(engine::Vector2 at) {
    engine::GameObject* go = world->CreateObject("Ally");
    go->tag = "Called";
    go->layer = Layer("Called");
    go->transform().SetPosition({at.x, at.y, 0});
    return go->AddComponent<T>();
  }

  // A block of impassable ground (layer "Obstacles") with its left face at x = left.
  engine::GameObject* MakeWall(float left, float y = 0) {
    engine::GameObject* go = world->CreateObject("Wall");
    go->layer = Layer("Obstacles");
    go->transform().SetPosition({left + 0.5f, y, 0});
    go->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Static);
    go->AddComponent<engine::BoxCollider2D>()->SetSize({1, 4});
    return go;
  }

  KillLog* MakeKillLog() { return world->CreateObject("Quests")->AddComponent<KillLog>(); }

  // The request and its hit moment, as a skill-button press plays them.
  void Use(int index) {
    hero->timerAttack = 0;
    hero->StartAnimAttack(index);
    hero->OnAttackAnimationEvent();
  }
  // The first live (not removed) object of a name.
  engine::GameObject* Named(const char* name) const {
    for (const auto& go : world->Objects())
      if (go && go->name == name && !go->IsDestroyed()) return go.get();
    return nullptr;
  }
  // Objects of a name that are alive (not removed).
  int Count(const std::string& name) const {
    int n = 0;
    for (const auto& go : world->Objects())
      if (go && go->name == name && !go->IsDestroyed()) ++n;
    return n;
  }
};

}  // namespace abilitytest
