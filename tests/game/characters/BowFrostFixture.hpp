#pragma once
// A bow hero with the leap shot, ricochet shot and frost orb slots, plain enemies (a mob controller
// on the "Enemy" layer, no layered body) and the generated effect templates.
#include <string>

#include "engine/core/Templates.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "game/characters/Abilities/FrostOrbAbility.hpp"
#include "game/characters/Abilities/LeapShotAbility.hpp"
#include "game/characters/Abilities/RicochetShotAbility.hpp"
#include "game/content/BowFrostTemplates.hpp"
#include "game/enemies/MobController.hpp"
#include "tests/game/characters/EnemyTargetsFixture.hpp"

namespace bowtest {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

class BowFrostTest : public abilitytest::EnemyTargetsTest {
 protected:
  static constexpr float WeaponDamage = 20;

  game::CharacterControls* MakeBowHero(Vector2 at = {}) {
    MakeHero(at);
    hero->currentWeaponType = game::WeaponType::Bow;
    hero->currentWeaponDamage = WeaponDamage;
    hero->availableAbilities = {Ability(9, game::WeaponType::Bow, 5), Ability(10, game::WeaponType::Bow, 6),
                                Ability(14, game::WeaponType::Wand, 7)};
    Step(2);
    return hero;
  }

  // A static box of impassable ground ("Obstacles" layer, tagged "Wall").
  GameObject* MakeWall(Vector2 at, Vector2 size) {
    GameObject* go = world->CreateObject("Wall");
    go->tag = "Wall";
    go->layer = Layer("Obstacles");
    go->transform().SetPosition({at.x, at.y, 0});
    go->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Static);
    go->AddComponent<engine::BoxCollider2D>()->SetSize(size);
    return go;
  }

  // Counts spawns of a template path while keeping what it builds.
  int* CountSpawns(const std::string& path) {
    auto counter = std::make_shared<int>(0);
    const engine::TemplateFactory* found = engine::Templates::Find(path);
    engine::TemplateFactory original = found ? *found : engine::TemplateFactory{};
    engine::Templates::Register(path, [counter, original, path](engine::World& w) -> GameObject* {
      ++*counter;
      return original ? original(w) : w.CreateObject(path);
    });
    counters_.push_back(counter);
    return counter.get();
  }

  game::LeapShotAbility* Leap() const { return dynamic_cast<game::LeapShotAbility*>(hero->GetAbility(9)); }

  std::vector<std::shared_ptr<int>> counters_;
};

}  // namespace bowtest
