#pragma once
// A healing circle on the ground: once per healTickInterval every hero or ally inside auraRadius
// below 99 % health is healed by healRate x healTickInterval. It draws a pulsing tinted disc and
// two rising particle emitters of its own.
#include <memory>

#include "engine/core/Ref.hpp"
#include "game/characters/Spells/Spell.hpp"

namespace engine {
class ParticleSystem;
class SpriteRenderer;
class Texture;
}  // namespace engine

namespace game {

class HealingAura : public Spell {
 public:
  // Above every ground and decoration tilemap (orders up to 3), below characters and effects.
  static constexpr int DiscSortingOrder = 4;

  float healRate = 5;  // health per second
  float auraRadius = 3;
  float healTickTimer = 0;
  float healTickInterval = 1;
  engine::Color auraColor{0.5f, 1, 0.5f, 0.25f};
  engine::Ref<engine::ParticleSystem> healParticles;
  engine::Ref<engine::GameObject> auraVisual;

  void ApplySpellEffect(engine::GameObject*) override {}
  // One heal of everyone inside; public so allies' timing and tests can drive it.
  void HealTick();
  // The disc texture's side in pixels for a radius: 2 x radius x 32, rounded half to even, at
  // least 64.
  static int DiscSize(float radius);

 protected:
  void Start() override;
  void Update() override;

 private:
  void BuildVisuals();
  engine::Ref<engine::SpriteRenderer> disc_;
  float age_ = 0;
};

}  // namespace game
