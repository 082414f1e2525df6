#pragma once
// A boss's smoke bomb: a cloud that bursts after its time, hurting the hero and allies nearby.
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"

namespace game {

class SmokeCloudController : public engine::Component {
 public:
  static constexpr int CloudSortingOrder = 50;
  static constexpr int ExplosionSortingOrder = 160;

  float duration = 0;
  std::string explosionPrefab;
  float explosionRadius = 0;
  float explosionDamage = 0;
  engine::Ref<engine::GameObject> originator;
  float timer = 0;
  bool triggered = false;

  void Initialize(float dur, const std::string& explPrefab, float radius, float damage, engine::GameObject* boss);

  void Update() override;

 private:
  bool armed = false;
  void Explode();
};

}  // namespace game
