#pragma once
// The hero with its ability templates, standing still enemies that do not strike back, walls on
// the hero's ground layers, and a few readers for the meteor, trap and turret tests.
#include <string>
#include <vector>

#include "engine/physics/BoxCollider2D.hpp"
#include "game/enemies/MobController.hpp"
#include "tests/game/characters/EnemyTargetsFixture.hpp"

namespace abilitytest {

class GroundAbilitiesTest : public EnemyTargetsTest {
 protected:
  GroundAbilitiesTest() {
    enemyHeadHeight = 0;
    enemiesStandStill = true;
  }

  // A static wall on the "Obstacles" layer, which the hero's ground mask holds.
  engine::GameObject* MakeWall(engine::Vector2 at, engine::Vector2 size) {
    engine::GameObject* go = world->CreateObject("Wall");
    go->layer = Layer("Obstacles");
    go->transform().SetPosition({at.x, at.y, 0});
    go->AddComponent<engine::BoxCollider2D>()->SetSize(size);
    return go;
  }

  // The hero with its weapon damage, facing right, with an ability record for each index.
  game::CharacterControls* MakeArmedHero(float weaponDamage, std::vector<int> indices, engine::Vector2 at = {}) {
    MakeHero(at);
    hero->currentWeaponDamage = weaponDamage;
    hero->groundLayerMask = engine::LayerMask::GetMask({"Obstacles"});
    for (int index : indices) hero->availableAbilities.push_back(Ability(index, game::WeaponType::Sword, 6));
    Step(2);
    return hero;
  }

  static void MoveTo(game::BaseCharacterController* c, engine::Vector2 at) {
    c->transform().SetPosition({at.x, at.y, 0});
  }

  template <class T>
  std::vector<T*> All() const {
    return world->FindAll<T>();
  }

  static int Warnings(const engine::LogCapture& log, const std::string& part) {
    int n = 0;
    for (const auto& e : log.Entries())
      if (e.message.find(part) != std::string::npos) ++n;
    return n;
  }
};

}  // namespace abilitytest
