/*
 * Sets up a standing NPC: rebuilds its layered look, fixes its health and starts the routines that
 * put it into idle and, if canPerformRandomSlash is set by Start, trigger slashes at random
 * intervals.
 */
#include "game/quests/QuestTutorialSystem/NPCController.hpp"

#include "engine/core/Random.hpp"
#include "engine/render/Animator.hpp"
#include "game/characters/Character.hpp"
#include "game/characters/CharacterBuilder.hpp"
#include "game/quests/QuestTutorialSystem/NPCQuestGiver.hpp"

namespace game {

void NPCController::Awake() {
  BaseCharacterController::Awake();
  characterBuilder = GetComponentInChildren<CharacterBuilder>(true);
  questGiver = GetComponent<NPCQuestGiver>();
}

void NPCController::Start() {
  BaseCharacterController::Start();
  if (CharacterBuilder* builder = characterBuilder.Get()) builder->Rebuild();
  StartRoutine(IdleRoutine());
  if (canPerformRandomSlash) StartRoutine(SlashRoutine());
}

void NPCController::SetStats() {
  // The base goes first so that the fixed health replaces whatever it sets.
  BaseCharacterController::SetStats();
  maxHP = kHealth;
  hp = kHealth;
}

engine::Routine NPCController::IdleRoutine() {
  co_await engine::NextFrame{};
  co_await engine::WaitSeconds{0.1f};
  Character* body = GetComponentInChildren<Character>(true);
  if (body && body->GetState() != AnimationState::Idle) body->SetState(AnimationState::Idle);
}

engine::Routine NPCController::SlashRoutine() {
  // An extra half-length wait. With the defaults it lasts 2.5 to 5 seconds, so the first slash is
  // due 7.5 to 15 seconds after Start.
  co_await engine::WaitSeconds{engine::Random::Range(minTimeBetweenSlashes / 2, maxTimeBetweenSlashes / 2)};
  while (true) {
    co_await engine::WaitSeconds{engine::Random::Range(minTimeBetweenSlashes, maxTimeBetweenSlashes)};
    engine::Animator* animator = GetComponentInChildren<engine::Animator>(true);
    // A turn that falls outside Idle is dropped, and the next comes after another full wait.
    if (animator && animator->currentStateName() == "Idle") animator->SetTrigger(slashTriggerName);
  }
}

}  // namespace game
