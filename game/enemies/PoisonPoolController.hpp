#pragma once
// A poison pool dropped at the hero in rifts with the PoisonPoolsOnHit affix: the hero or an ally
// standing in it takes poison every tick until the pool dries up.
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "game/enemies/CharacterTicks.hpp"

namespace engine {
class Collider2D;
}

namespace game {

class BaseCharacterController;

class PoisonPoolController : public engine::Component {
 public:
  static constexpr float KeyLevelDamageGrowth = 1.08f;

  float damagePerTick = 3;
  float tickInterval = 0.5f;
  float poolDuration = 5;
  engine::Ref<engine::Collider2D> poolCollider;
  int playerLayer = -1;
  int calledLayer = -1;
  float scaledDamagePerTick = 3;
  CharacterTicks targetsInPool;

  void Awake() override;
  void Start() override;
  void OnTriggerStay2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;
};

}  // namespace game
