#pragma once
// A protective bubble under a character's centre point: while it lasts the character takes half
// damage and attacks faster; its removal undoes both.
#include "engine/core/Ref.hpp"
#include "game/characters/Spells/Spell.hpp"

namespace game {

class BaseCharacterController;

class ShieldSpell : public Spell {
 public:
  engine::Ref<engine::GameObject> target;
  engine::Ref<BaseCharacterController> targetController;
  float damageReduction = 0.5f;
  float attackSpeedBonus = 0.2f;

  void ApplySpellEffect(engine::GameObject*) override {}

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  bool applied_ = false;
};

}  // namespace game
