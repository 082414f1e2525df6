/*
 * Speeds up summoned allies by changing named number fields on their components. Activate collects
 * the active allies and calls ApplyBuffToSummon for each; that method searches the components for
 * the attack cooldown, move speed and heal timer. Timed changes go through the ally's
 * SummonBuffModifier together with an end time, while the heal timer is shortened directly. The
 * cooldown and sound follow only if some ally was really changed.
 */
#include "game/characters/Abilities/SummonBuffAbility.hpp"

#include <algorithm>
#include <vector>

#include "engine/core/World.hpp"
#include "game/allies/BaseCalledMob.hpp"
#include "game/characters/Abilities/SummonBuffModifier.hpp"
#include "game/characters/Player/CharacterControls.hpp"
#include "game/core/Managers/AudioManager.hpp"

namespace game {

SummonBuffAbility::SummonBuffAbility(CharacterControls& controller) : _controller(&controller) {}

void SummonBuffAbility::Activate(CharacterControls& controller) {
  // The buff numbers and the cooldown belong to the hero stored at construction; if that hero is
  // gone, nothing happens.
  CharacterControls* hero = _controller.Get();
  if (!hero) return;
  const float a = hero->summonAttackSpeedBuff;
  const float m = hero->summonMoveSpeedBuff;
  const float t = hero->summonBuffDuration;

  // An object carrying several BaseCalledMob components would be found more than once; the search
  // keeps it to one buff.
  std::vector<engine::GameObject*> allies;
  for (BaseCalledMob* ally : controller.world().FindAll<BaseCalledMob>()) {
    engine::GameObject* go = &ally->gameObject();
    if (go->activeInHierarchy() && std::find(allies.begin(), allies.end(), go) == allies.end()) allies.push_back(go);
  }
  int buffed = 0;
  for (engine::GameObject* go : allies)
    if (ApplyBuffToSummon(go, a, m, t)) ++buffed;
  if (buffed < 1) return;
  hero->SetAbilityCooldown(Index);
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayPositiveEffect();
}

bool SummonBuffAbility::ApplyBuffToSummon(engine::GameObject* ally, float attackSpeedBuff, float moveSpeedBuff,
                                          float duration) {
  if (!ally || ally->IsDestroyed() || !ally->activeInHierarchy()) return false;
  CharacterControls* hero = _controller.Get();
  // A buff of -100 % or worse would divide by zero or turn the numbers negative.
  const float attackFactor = 1 / std::max(1 + attackSpeedBuff, 0.1f);
  // An attack speed buff of 0.5 gives a factor of 1 / 1.5, so a cooldown of 1.2 s becomes 0.8 s; a
  // move speed buff of 0.3 gives 1.3. At -1 the attack factor stops at 10 and the move factor at
  // 0.
  const float moveFactor = std::max(1 + moveSpeedBuff, 0.0f);
  // An absolute time on the world's clock, shared by both timed changes so that they carry the
  // same end.
  const double until = ally->world().time().time + duration;

  SummonBuffModifier* modifier = ally->GetComponent<SummonBuffModifier>();
  // The modifier is created only when a field to change has been found, so an ally without one
  // does not get an idle component.
  auto modifierFor = [&]() -> SummonBuffModifier& {
    if (!modifier) modifier = ally->AddComponent<SummonBuffModifier>();
    return *modifier;
  };
  // Each number is changed on one component at most, the first in list order where the change
  // succeeds; a failed try moves on to the next component.
  bool attackDone = false, moveDone = false, healDone = false;
  // Copy the list: adding the modifier below grows it.
  std::vector<engine::Component*> components;
  for (const auto& c : ally->components())
    if (c && !dynamic_cast<SummonBuffModifier*>(c.get())) components.push_back(c.get());
  for (engine::Component* c : components) {
    if (attackDone && moveDone && healDone) break;
    // Fields are looked up by name through the type information, so a component without it is
    // skipped.
    if (!c->Type()) continue;
    if (!attackDone) {
      // The cooldown is judged on its unbuffed value, so a second buff does not compound.
      std::optional<float> v =
          modifier ? modifier->BaseValue(*c, AttackCooldownField) : c->GetFloatField(AttackCooldownField);
      if (v && *v > 0) attackDone = modifierFor().Apply(*c, AttackCooldownField, attackFactor, until);
    }
    if (!moveDone && c->GetFloatField(MoveSpeedField))
      moveDone = modifierFor().Apply(*c, MoveSpeedField, moveFactor, until);
    if (!healDone) {
      // The heal countdown just reaches the next heal sooner; nothing to restore.
      if (std::optional<float> v = c->GetFloatField(HealTimerField); v && *v > 0)
        healDone = c->SetFloatField(HealTimerField, *v * attackFactor);
    }
  }
  // Shown whatever the search found, so an ally can have the indicator even though this returns
  // false.
  if (hero) hero->CreateBuffIndicatorOnTarget(ally);
  return attackDone || moveDone || healDone;
}

}  // namespace game
