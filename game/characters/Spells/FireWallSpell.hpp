#pragma once
// A burning wall: an enemy that enters takes `damage` at once, and every enemy still inside takes
// it again on each tick of the wall's own clock (every damageInterval from the wall's start).
#include <vector>

#include "engine/core/Ref.hpp"
#include "game/characters/Spells/Spell.hpp"

namespace engine {
class BoxCollider2D;
}

namespace game {

class FireWallSpell : public Spell {
 public:
  engine::Ref<engine::BoxCollider2D> hitBox;
  float damageInterval = 1;
  float damageTimer = 0;
  std::vector<engine::Ref<engine::GameObject>> mobsInFire;

  void ApplySpellEffect(engine::GameObject* target) override { DamageEnemy(target); }

 protected:
  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;

 private:
  bool Holds(const engine::GameObject* target) const;
};

}  // namespace game
