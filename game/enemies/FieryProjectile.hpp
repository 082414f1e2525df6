#pragma once
// Added to a fiery elite's shot: the hero or ally it touches starts to burn. The shot's own hit
// damage stays with the projectile.
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class Collider2D;
}

namespace game {

class FieryProjectile : public engine::Component {
 public:
  float burnDamagePerTick = 0;
  float burnTickInterval = 0;
  float burnDuration = 0;
  std::string burnEffectPrefab;
  engine::Ref<engine::GameObject> damageDealer;

  void Initialize(float tickDamage, float interval, float duration, const std::string& effectPrefab,
                  engine::GameObject* dealer);

  void OnTriggerEnter2D(engine::Collider2D* other) override;
};

}  // namespace game
