#pragma once
// The poison zone an archer's barrage leaves where its last arrow fell: every enemy it poisons
// (found around it, or walking into it) takes damage every half second for as long as the zone
// lasts, also after walking out; the ground marking fades over the second half of its life.
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/SpriteRenderer.hpp"

namespace game {

class RangedCalledMob;

class ToxicZone : public engine::Component {
 public:
  float damagePerSecond = 1.75f;
  float duration = 5;
  float radius = 1.5f;
  int targetLayer = 0;
  engine::Ref<engine::ParticleSystem> toxicEffect;
  engine::Ref<engine::SpriteRenderer> zoneIndicator;
  float timer = 0;
  std::vector<engine::Ref<engine::GameObject>> damagedTargets;
  float damageTickTimer = 0;
  float damageTickRate = 0.5f;
  engine::Ref<RangedCalledMob> owner;
  float startTime = 0;
  float checkInterval = 0.2f;
  float lastCheckTime = 0;

  void Initialize(RangedCalledMob* newOwner, float damage, float newDuration);
  void SetDamage(float damage) { damagePerSecond = damage; }
  void SetDuration(float newDuration);
  void SetRadius(float newRadius);
  void FindEnemiesAround();
  void DamageEnemiesInZone();

 protected:
  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;

 private:
  void SetupLayer();
  void EnsureTrigger();
  bool Listed(const engine::GameObject* go) const;
  engine::Routine Fade();
};

}  // namespace game
