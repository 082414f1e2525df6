#pragma once
// The base of the short-lived spell objects (whirlwind, fire wall, shield, healing aura): how hard
// they hit and how long they live. Each removes its own object `duration` seconds after it starts.
#include "engine/core/GameObject.hpp"

namespace game {

class Spell : public engine::Component {
 public:
  float damage = 0;
  float duration = 0;  // seconds the spell object lives

  // What the spell does to one object it touches.
  virtual void ApplySpellEffect(engine::GameObject* target) = 0;

 protected:
  // Schedules the object's own removal after `duration`.
  void ScheduleOwnRemoval();
  // The enemy controller of `target` takes `damage` (no dealer, never critical); anything without
  // one is ignored.
  void DamageEnemy(engine::GameObject* target) const;
};

}  // namespace game
