#pragma once
// A whirlwind that first runs straight ahead, then wanders within maxRadius of where it started,
// hurting every enemy that enters it (again after each exit and return).
#include "engine/core/Ref.hpp"
#include "game/characters/Spells/Spell.hpp"

namespace engine {
class Rigidbody2D;
}

namespace game {

class WhirlwindSpell : public Spell {
 public:
  float moveSpeed = 0;
  engine::Ref<engine::Rigidbody2D> rb;
  engine::Vector2 direction{0, 0};
  engine::Vector3 initialPosition{};
  float maxRadius = 3;
  float directionChangeTimer = 0;
  float directionChangeInterval = 0.5f;
  bool initialMovementDone = false;
  float initialMovementDistance = 2;

  void ApplySpellEffect(engine::GameObject* target) override { DamageEnemy(target); }

 protected:
  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;

 private:
  float DistanceFromStart() const;
};

}  // namespace game
