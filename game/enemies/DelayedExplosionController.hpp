#pragma once
// The warning left where an exploding elite died: it bursts after its delay, hurting the hero
// and allies within its radius.
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"

namespace game {

class DelayedExplosionController : public engine::Component {
 public:
  static constexpr int WarningSortingOrder = 40;

  float delay = 2;
  std::string actualExplosionPrefab;
  float explosionRadius = 0;
  float explosionDamage = 0;
  engine::Ref<engine::GameObject> damageDealerRef;

  void Initialize(const std::string& explosionPrefab, float radius, float damage, engine::GameObject* dealer,
                  float explosionDelay);
  void Explode();

 private:
  bool exploded = false;
  engine::RoutineHandle countdown;
  engine::Routine Countdown();
};

}  // namespace game
