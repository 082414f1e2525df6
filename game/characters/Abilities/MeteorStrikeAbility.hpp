#pragma once
// Meteor strike (index 15): drops a meteor on the spot where one enemy stands when it fires. The
// target is the locked one while it lives, else the enemy nearest the hero within its ranged
// detection radius, in any direction.
#include <string>

#include "game/characters/Abilities/IAbility.hpp"

namespace engine {
class GameObject;
}

namespace game {

class MeteorStrikeAbility : public IAbility {
 public:
  static constexpr int Index = 15;
  static constexpr float DropHeight = 15;

  MeteorStrikeAbility(std::string meteorPrefab, std::string explosionPrefab, float explosionRadius);

  void Activate(CharacterControls& controller) override;
  static engine::GameObject* FindTarget(CharacterControls& controller);

  float ExplosionRadius() const { return _explosionRadius; }

 private:
  std::string _meteorPrefab;
  std::string _explosionPrefab;
  float _explosionRadius;
};

}  // namespace game
