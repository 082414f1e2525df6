#pragma once
// A hub NPC's body: a layered character on the common base with 50 health and no health bar that
// stands idle and, when asked, swings a sword now and then while idle.
#include <string>

#include "engine/core/Ref.hpp"
#include "game/characters/BaseCharacterController.hpp"

namespace game {

class CharacterBuilder;
class NPCQuestGiver;

class NPCController : public BaseCharacterController {
 public:
  static constexpr float kHealth = 50;

  engine::Ref<CharacterBuilder> characterBuilder;
  engine::Ref<NPCQuestGiver> questGiver;
  bool canPerformRandomSlash = false;
  float minTimeBetweenSlashes = 5;
  float maxTimeBetweenSlashes = 10;
  std::string slashTriggerName = "Slash";

  void HandleAttack() override {}
  void SetStats() override;
  void CreateHealthBar() override {}
  void HandleMovement() override {}
  void UpdateFacingDirection() override {}

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Routine IdleRoutine();
  engine::Routine SlashRoutine();
};

}  // namespace game
