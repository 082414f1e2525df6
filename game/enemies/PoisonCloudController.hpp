#pragma once
// A boss's poison cloud: hurts the hero and allies standing in its trigger once a second until it
// dissolves.
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"

namespace engine {
class Collider2D;
}

namespace game {

class PoisonCloudController : public engine::Component {
 public:
  float duration = 0;
  float damagePerTick = 0;
  engine::Ref<engine::GameObject> sourceBoss;
  float tickInterval = 1;
  std::vector<engine::Ref<engine::Collider2D>> targetsInside;
  engine::RoutineHandle damageCoroutine;
  engine::Ref<engine::Collider2D> cloudCollider;

  void Initialize(float duration, float damagePerTick, engine::GameObject* sourceBoss);

  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;

 private:
  engine::Routine DamageRoutine();
};

}  // namespace game
