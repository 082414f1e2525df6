#pragma once
// Plain enemies for the ability tests to hit: a mob controller with a body on the "Enemy" layer,
// built by hand so no template or enemy kind data is involved.
#include "engine/physics/CircleCollider2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/characters/Character.hpp"
#include "game/enemies/MobController.hpp"
#include "tests/game/characters/AbilityButtonsFixture.hpp"

namespace abilitytest {

class EnemyTargetsTest : public AbilityButtonsTest {
 protected:
  game::MobController* MakeEnemy(engine::Vector2 at, float hp = 100, const char* name = "Enemy") {
    engine::GameObject* go = world->CreateObject(name);
    go->SetActive(false);
    go->tag = "Enemy";
    go->layer = Layer("Enemy");
    go->transform().SetPosition({at.x, at.y, 0});
    go->AddComponent<engine::Rigidbody2D>()->SetFreezeRotation(true);
    go->AddComponent<engine::CircleCollider2D>()->SetRadius(0.32f);
    engine::GameObject* head = world->CreateObject("HeadPoint", &go->transform());
    head->transform().SetLocalPosition({0, enemyHeadHeight, 0});
    world->CreateObject("Body", &go->transform())->AddComponent<engine::SpriteRenderer>();
    go->AddComponent<game::Character>();
    auto* mob = go->AddComponent<game::MobController>();
    mob->headPoint = head;
    mob->maxHP = hp;
    mob->hp = hp;
    if (enemiesStandStill) {
      mob->moveSpeed = 0;
      mob->damage = 0;
    }
    go->SetActive(true);
    return mob;
  }

  // Set once in a fixture's constructor.
  float enemyHeadHeight = 1.5f;  // where marks, health bars and floating numbers sit
  bool enemiesStandStill = false;  // no walking, no strikes back
};

}  // namespace abilitytest
