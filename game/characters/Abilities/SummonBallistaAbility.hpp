#pragma once
// Summon ballista (index 12): sets down two turrets beside the hero, one on each side, each facing
// away from the hero. Fired at the request itself, without an attack animation.
#include <string>

#include "engine/core/Math.hpp"
#include "game/characters/Abilities/IAbility.hpp"

namespace engine {
class GameObject;
}

namespace game {

class SummonBallistaAbility : public IAbility {
 public:
  static constexpr int Index = 12;
  static constexpr const char* BallistaPrefabPath = "Prefabs/Effects/Ballista";

  explicit SummonBallistaAbility(const CharacterControls& controller);

  void Activate(CharacterControls& controller) override;

  float spawnOffsetDistance = 1.5f;

 private:
  engine::GameObject* PlaceTurret(CharacterControls& controller, engine::Vector3 at, bool flip);

  int _enemyLayerMask;
  std::string _projectilePrefab;
  float _projectileSpeed;
  std::string _ballistaPrefab;  // empty when the template is missing
};

}  // namespace game
