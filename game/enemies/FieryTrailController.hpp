#pragma once
// A fire patch left behind by a fiery elite: the hero or an ally standing in it is hit on contact
// and then every tick while it stays.
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "game/enemies/CharacterTicks.hpp"

namespace engine {
class Collider2D;
}

namespace game {

class BaseCharacterController;

class FieryTrailController : public engine::Component {
 public:
  static constexpr int PatchSortingOrder = 40;

  float patchDuration = 2;
  float damagePerTick = 1;
  float tickInterval = 0.5f;
  engine::Ref<engine::GameObject> damageDealer;
  // By character rather than by collider, so a character with two colliders burns once per tick.
  CharacterTicks targetsInPatch;

  void Initialize(float duration, float tickDamage, float interval, engine::GameObject* dealer);

  void OnTriggerStay2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;
};

}  // namespace game
