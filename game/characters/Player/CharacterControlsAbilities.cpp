/*
 * Carries a skill from its button to its effect in two stages. A press is translated from slot to
 * ability index, checked against talent and cooldown, and handed to StartAnimAttack; at the hit
 * moment UseSpell reads usedSpell and either casts through the spell spawner or activates the
 * ability object stored for that index. The slot table abilityButtonIndices ties the stages to the
 * screen: UpdateAbilityButtons fills it from availableAbilities, and both the press and the
 * cooldown display read it, so it must be refilled when the weapon or the talents change.
 * InitializeAbilities has to run before ability objects can be found.
 */
#include "game/characters/Player/CharacterControls.hpp"

// The hero's ability slots: which abilities are open, the skill-button press, the dispatch at the
// hit moment, the ability instances and the registry of those whose numbers talents change, the
// buttons' contents and cooldowns (their look is SkillButtonsLayout's), and the summon buff's
// indicator.
#include <cmath>

#include "engine/core/Format.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Templates.hpp"
#include "engine/core/World.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/ParticleSystemRenderer.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiSkin.hpp"
#include "game/characters/Abilities/AreaRootsAbility.hpp"
#include "game/characters/Abilities/DashAbility.hpp"
#include "game/characters/Abilities/FrostOrbAbility.hpp"
#include "game/characters/Abilities/HunterMarkAbility.hpp"
#include "game/characters/Abilities/IAbility.hpp"
#include "game/characters/Abilities/IModifiableAbility.hpp"
#include "game/characters/Abilities/LeapShotAbility.hpp"
#include "game/characters/Abilities/LightningStormAbility.hpp"
#include "game/characters/Abilities/MeteorStrikeAbility.hpp"
#include "game/characters/Abilities/PoisonTrapAbility.hpp"
#include "game/characters/Abilities/RicochetShotAbility.hpp"
#include "game/characters/Abilities/ShieldBashAbility.hpp"
#include "game/characters/Abilities/SummonBallistaAbility.hpp"
#include "game/characters/Abilities/SummonBuffAbility.hpp"
#include "game/characters/Abilities/TeleportAbility.hpp"
#include "game/characters/Spells/Spells.hpp"
#include "game/characters/TalentSystem/TalentManager.hpp"
#include "game/characters/UI/SkillButtonsLayout.hpp"

namespace game {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// ================================================================ ability slots and cooldowns

bool CharacterControls::IsAbilityUnlocked(int index) const {
  const AbilityData* data = AbilityCooldowns::FindData(index, availableAbilities);
  // An index without a record counts as open here, so a caller that needs a real ability must look
  // the record up itself, as ActivateAbilityByButtonIndex does.
  if (!data || data->requiredTalentID.empty() || grantAllAbilities) return true;
  TalentManager* talents = TalentManager::Instance();
  // Without a talent manager, an ability that names a talent stays closed.
  return talents && talents->IsTalentUnlocked(data->requiredTalentID);
}

bool CharacterControls::KnownAbilityIndex(int abilityIndex, const char* operation) const {
  // Both ends are valid: 0 and 17 pass, -1 and 18 are logged and refused.
  if (abilityIndex >= 0 && abilityIndex <= MaxAbilityIndex) return true;
  engine::Log::Warning(engine::Format("CharacterControls.{0}: no ability has the index {1}", operation, abilityIndex),
                       &gameObject());
  return false;
}

const AbilityData* CharacterControls::GetAbilityByIndex(int abilityIndex) const {
  // Null has two causes: an index out of range, which is logged, and an index in range that has no
  // record, which is silent.
  if (!KnownAbilityIndex(abilityIndex, "GetAbilityByIndex")) return nullptr;
  return AbilityCooldowns::FindData(abilityIndex, availableAbilities);
}

void CharacterControls::UnlockAbility(int abilityIndex) {
  if (KnownAbilityIndex(abilityIndex, "UnlockAbility")) UpdateAbilityButtons();
}

void CharacterControls::LockAbility(int abilityIndex) {
  if (KnownAbilityIndex(abilityIndex, "LockAbility")) UpdateAbilityButtons();
}

float CharacterControls::SetAbilityCooldown(int index) {
  // The length is read back from the cooldown just started, so callers get the time actually set
  // rather than the record's plain value.
  return cooldowns.SetAbilityCooldown(index, availableAbilities) ? cooldowns.Remaining(index) : 0.0f;
}

void CharacterControls::SetAbilityCooldownModifier(int abilityIndex, float modifier) {
  if (!KnownAbilityIndex(abilityIndex, "SetAbilityCooldownModifier")) return;
  // NaN compares false with everything, so a lower limit can't be relied on to catch it; it is
  // turned away before it is stored.
  if (std::isnan(modifier)) {
    engine::Log::Warning(engine::Format("CharacterControls.SetAbilityCooldownModifier: index {0} was given no number",
                                        abilityIndex),
                         &gameObject());
    return;
  }
  cooldowns.SetModifier(abilityIndex, modifier);
}

float CharacterControls::GetAbilityCooldownModifier(int abilityIndex) const {
  if (!KnownAbilityIndex(abilityIndex, "GetAbilityCooldownModifier")) return 1.0f;
  return cooldowns.Modifier(abilityIndex);
}

void CharacterControls::ResetAbilityCooldownModifier(int abilityIndex) {
  if (KnownAbilityIndex(abilityIndex, "ResetAbilityCooldownModifier")) cooldowns.ResetModifier(abilityIndex);
}

void CharacterControls::ResetAllAbilityCooldownModifiers() { cooldowns.ResetAllModifiers(); }

void CharacterControls::SetTemporaryAbilityCooldownModifier(int abilityIndex, float modifier, float duration) {
  if (!KnownAbilityIndex(abilityIndex, "SetTemporaryAbilityCooldownModifier")) return;
  // Written as a negated comparison so that a NaN duration is refused along with a negative one. A
  // duration of 0 is accepted.
  if (std::isnan(modifier) || !(duration >= 0)) {
    engine::Log::Warning(engine::Format("CharacterControls.SetTemporaryAbilityCooldownModifier: index {0} was given "
                                        "modifier {1} for {2} s",
                                        abilityIndex, modifier, duration),
                         &gameObject());
    return;
  }
  // The modifier must be set before the generation is read, because the routine has to remember
  // the state this change leaves behind. If the change brings the index to generation 5 and
  // another one makes it 6 during the wait, the routine wakes with 5, sees 6 and leaves the newer
  // modifier alone.
  cooldowns.SetModifier(abilityIndex, modifier);
  StartRoutine(TemporaryCooldownModifier(abilityIndex, cooldowns.ModifierGeneration(abilityIndex), duration));
}

engine::Routine CharacterControls::TemporaryCooldownModifier(int abilityIndex, int generation, float duration) {
  co_await engine::WaitSeconds{duration};
  // A later change of the same index (another modifier, a reset) is its own and stays.
  if (cooldowns.ModifierGeneration(abilityIndex) == generation) cooldowns.ResetModifier(abilityIndex);
}

// Turns a press on a button slot into an attack request. With abilityButtonIndices holding 3, 8,
// -1, slot 1 asks for ability 8 and slot 2 does nothing. No cooldown starts here; that is left to
// the cast. The weapon type isn't checked either, since the slot table was already filtered by it.
void CharacterControls::ActivateAbilityByButtonIndex(int buttonIndex) {
  if (buttonIndex < 0 || buttonIndex >= static_cast<int>(abilityButtonIndices.size())) return;
  int index = abilityButtonIndices[buttonIndex];
  if (index < 0) return;
  // Needed before the next check, because IsAbilityUnlocked answers true for an index without a
  // record.
  if (!AbilityCooldowns::FindData(index, availableAbilities)) return;
  if (!IsAbilityUnlocked(index) || cooldowns.IsCoolingDown(index)) return;
  StartAnimAttack(index);
}

void CharacterControls::CastSpell(int index) {
  Spells* spells = Spells::Instance();
  GameObject* point = CurrentAttackPoint();
  // Spells start from the attack point, or from the hero's own position when there is none.
  const Vector3 at = point ? point->transform().position() : transform().position();
  const Vector2 facing = IsFacingLeft() ? Vector2{-1, 0} : Vector2{1, 0};
  // The offset is purely horizontal, so adding a multiple of it keeps the height and depth of the
  // starting point.
  const Vector3 ahead{facing.x, facing.y, 0};
  switch (index) {
    case 1: {
      // The whirlwind spawner starts index 1's cooldown for each whirlwind it makes.
      if (!spells) return;
      const float damage = currentWeaponDamage * whirlWindDamageMult;
      // With a count of 1 a single whirlwind goes forward; with 2, this extra one is sent
      // backwards first. Both carry the full damage: weapon damage 20 at the default multiplier
      // 1.25 gives 25 for each.
      if (numberOfWhirlWind != 1) spells->SpawnSpellWhirlWind(this, damage, 5, 3, at, facing * -1.0f);
      spells->SpawnSpellWhirlWind(this, damage, 5, 3, at, facing);
      return;
    }
    case 2:
      // The fire wall and the shield start their cooldown on cast like every other index.
      if (spells) spells->SpawnFireWall(15, 10, at + ahead * 1.5f);
      SetAbilityCooldown(2);
      return;
    case 4:
      if (spells) spells->SpawnShield(10, &gameObject());
      SetAbilityCooldown(4);
      return;
    case 6: {
      const float damage = currentWeaponDamage * spikeMult;
      if (spells && numberOfSpikes >= 1) {
        spells->SpawnSpikes(damage, at + ahead, facing);
        // Measured from the attack point, not from the first spikes. Facing right with the point
        // at x = 4, the first spikes stand at 5 and these at 1.5, turned left.
        if (numberOfSpikes > 1) spells->SpawnSpikes(damage, at - ahead * 2.5f, facing * -1.0f);
      }
      SetAbilityCooldown(6);
      return;
    }
    default: return;
  }
}

// Splits the indices between two mechanisms: 1, 2, 4 and 6 are cast directly by CastSpell, the
// other listed ones by their ability object. An index whose object isn't set does nothing, and so
// does 0, the basic attack.
void CharacterControls::UseSpell() {
  switch (usedSpell) {
    case 1:
    case 2:
    case 4:
    case 6: CastSpell(usedSpell); break;
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
    case 16:
    case 17:
      if (IAbility* ability = GetAbility(usedSpell)) ability->Activate(*this);
      break;
    default: break;
  }
}

// A null ability removes the entry instead of storing null, so an entry that GetAbility finds
// always holds an object.
void CharacterControls::SetAbility(int index, std::shared_ptr<IAbility> ability) {
  if (ability)
    abilities_[index] = std::move(ability);
  else
    abilities_.erase(index);
}

// The hero keeps ownership; the returned pointer should not be held across a SetAbility for the
// same index, which may free the object.
IAbility* CharacterControls::GetAbility(int index) const {
  auto it = abilities_.find(index);
  return it == abilities_.end() ? nullptr : it->second.get();
}

void CharacterControls::RegisterModifiableAbility(int index, std::shared_ptr<IModifiableAbility> ability) {
  // Unlike SetAbility, null is ignored and leaves an earlier entry in place.
  // ResetAllModifiableAbilityStats relies on no null being stored, as it calls through the entries
  // unchecked.
  if (ability) modifiableAbilities_[index] = std::move(ability);
}

IModifiableAbility* CharacterControls::GetModifiableAbility(int index) const {
  auto it = modifiableAbilities_.find(index);
  return it == modifiableAbilities_.end() ? nullptr : it->second.get();
}

void CharacterControls::ResetAllModifiableAbilityStats() {
  for (auto& [index, ability] : modifiableAbilities_) ability->ResetStatsToDefault();
}

void CharacterControls::InitializeAbilities() {
  // A second run would replace the instances and drop whatever state they had gathered. Template
  // paths and radii passed below must therefore be set before the first call; changing those
  // fields later doesn't rerun this.
  if (abilitiesInitialized) return;
  abilitiesInitialized = true;
  SetAbility(RicochetShotAbility::Index, std::make_shared<RicochetShotAbility>(*this));
  SetAbility(LeapShotAbility::Index, std::make_shared<LeapShotAbility>(*this));
  SetAbility(DashAbility::Index, std::make_shared<DashAbility>(*this));
  SetAbility(SummonBuffAbility::Index, std::make_shared<SummonBuffAbility>(*this));
  SetAbility(HunterMarkAbility::Index, std::make_shared<HunterMarkAbility>());
  SetAbility(FrostOrbAbility::Index, std::make_shared<FrostOrbAbility>(*this, frostOrbPrefab));
  SetAbility(LightningStormAbility::Index, std::make_shared<LightningStormAbility>(*this, lightningPrefab));
  SetAbility(TeleportAbility::Index, std::make_shared<TeleportAbility>(*this));
  SetAbility(SummonBallistaAbility::Index, std::make_shared<SummonBallistaAbility>(*this));
  SetAbility(PoisonTrapAbility::Index, std::make_shared<PoisonTrapAbility>(poisonTrapPrefab));
  SetAbility(MeteorStrikeAbility::Index,
             std::make_shared<MeteorStrikeAbility>(meteorPrefab, meteorExplosionPrefab, meteorExplosionRadius));
  SetAbility(AreaRootsAbility::Index, std::make_shared<AreaRootsAbility>());
  // One object goes into both maps, so a talent that changes its numbers through the modifiable
  // registry changes the very ability that UseSpell activates.
  auto shieldBash = std::make_shared<ShieldBashAbility>(enemyLayerMask, shieldBashRadius, shieldBashStunDuration);
  SetAbility(ShieldBashAbility::Index, shieldBash);
  RegisterModifiableAbility(ShieldBashAbility::Index, shieldBash);
}

void CharacterControls::FindAbilityButtonParts() {
  abilityIcons.clear();
  cooldownTexts.clear();
  for (const engine::Ref<engine::Image>& button : abilityButtonImages) {
    SkillButtonsLayout::SlotParts parts = SkillButtonsLayout::FindSlotParts(button.Get());
    // An entry is added for each button whether or not the part was found, which keeps these lists
    // aligned with abilityButtonImages by position.
    abilityIcons.emplace_back(parts.icon);
    cooldownTexts.emplace_back(parts.text);
  }
}

// Empties all slots, then deals out the open abilities of the current weapon in the order of
// availableAbilities. Skipped records use up no slot: with a sword in hand and open records sword
// 1, bow 3, sword 4, slot 0 gets 1 and slot 1 gets 4. Abilities beyond the last slot are left off.
void CharacterControls::UpdateAbilityButtons() {
  if (abilityIcons.empty()) FindAbilityButtonParts();
  if (abilityIcons.empty() || cooldownOverlays.empty()) return;
  // The overlays decide how many slots there are; the other lists may be shorter, and the helper
  // below yields null past their end.
  const size_t slots = cooldownOverlays.size();
  if (abilityButtonIndices.size() != slots) abilityButtonIndices.assign(slots, -1);
  auto at = [](const auto& list, size_t i) { return i < list.size() ? list[i].Get() : nullptr; };
  for (size_t i = 0; i < slots; ++i) {
    SkillButtonsLayout::ClearSlot(at(abilityButtonImages, i), at(abilityIcons, i), at(cooldownOverlays, i),
                                  at(cooldownTexts, i));
    abilityButtonIndices[i] = -1;
  }
  size_t slot = 0;
  for (const AbilityData& data : availableAbilities) {
    if (slot >= slots) break;
    if (!IsAbilityUnlocked(data.abilityIndex) || data.requiredWeaponType != currentWeaponType) continue;
    if (engine::Image* overlay = cooldownOverlays[slot].Get())
      SkillButtonsLayout::ShowAbility(at(abilityButtonImages, slot), at(abilityIcons, slot), *overlay, data.icon);
    // Must be recorded before the cooldown is drawn, because UpdateCooldownDisplay finds the slot
    // by searching this table.
    abilityButtonIndices[slot] = data.abilityIndex;
    UpdateCooldownDisplay(data.abilityIndex);
    ++slot;
  }
}

// Redraws the first slot that shows the index. An ability that is on no button, for instance one
// of another weapon, is passed over while its cooldown stays untouched.
void CharacterControls::UpdateCooldownDisplay(int index) {
  const AbilityData* data = AbilityCooldowns::FindData(index, availableAbilities);
  if (!data) return;
  for (size_t slot = 0; slot < abilityButtonIndices.size(); ++slot) {
    if (abilityButtonIndices[slot] != index) continue;
    engine::Image* overlay = slot < cooldownOverlays.size() ? cooldownOverlays[slot].Get() : nullptr;
    engine::Text* text = slot < cooldownTexts.size() ? cooldownTexts[slot].Get() : nullptr;
    SkillButtonsLayout::ShowCooldown(overlay, text, cooldowns.Remaining(index), data->cooldownTime);
    return;
  }
}

// ================================================================ summon-buff indicator

void CharacterControls::CreateBuffIndicatorOnTarget(GameObject* target) {
  if (!target || target->IsDestroyed() || !target->activeInHierarchy()) return;
  // The hero's own template wins if it is loaded, then the shared default; an empty path means
  // neither exists and leads to the plain circle.
  std::string path = !buffIndicatorPrefab.empty() && engine::Templates::Has(buffIndicatorPrefab) ? buffIndicatorPrefab
                     : engine::Templates::Has(BuffIndicatorPath)                                 ? BuffIndicatorPath
                                                                                                 : std::string();
  if (path.empty()) {
    CreateSimpleBuffIndicator(target);
    return;
  }
  const Vector3 at = target->transform().position() + Vector3{0, 1.2f, -0.1f};
  GameObject* indicator = world().Instantiate(path, at, 0, &target->transform());
  if (!indicator) return;
  EnsureParticleSystemIsPlaying(indicator);
  indicator->SetActive(true);
  // The lifetime is taken from the talent stat as it stands now, so a later change applies to the
  // next indicator.
  world().Destroy(indicator, summonBuffDuration);
}

void CharacterControls::CreateSimpleBuffIndicator(GameObject* target) {
  // Checked again because this method is public and can be called without going through
  // CreateBuffIndicatorOnTarget.
  if (!target || target->IsDestroyed()) return;
  GameObject* indicator = world().CreateObject("TempBuffIndicator", &target->transform());
  indicator->transform().SetPosition(target->transform().position() + Vector3{0, 1.2f, 0});
  auto* sprite = indicator->AddComponent<engine::SpriteRenderer>();
  sprite->color = engine::Color(0.3f, 0.7f, 1, 0.7f);
  if (engine::UiSkin::Has(BuffIndicatorCirclePicture)) {
    sprite->sprite = engine::UiSkin::Get(BuffIndicatorCirclePicture);
  } else {
    // Without the circle picture no sprite is assigned, and the renderer is given an explicit size
    // of 0.3 by 0.3 instead.
    sprite->drawMode = engine::SpriteDrawMode::Sliced;
    sprite->size = {0.3f, 0.3f};
  }
  world().Destroy(indicator, summonBuffDuration);
}

void CharacterControls::EnsureParticleSystemIsPlaying(GameObject* particleObject) {
  if (!particleObject) return;
  for (engine::ParticleSystem* ps : particleObject->GetComponentsInChildren<engine::ParticleSystem>(true)) {
    // The system's own object is switched on before Play, and a system already playing is not
    // restarted.
    ps->gameObject().SetActive(true);
    if (!ps->isPlaying()) ps->Play();
    if (engine::ParticleSystemRenderer* r = ps->renderer()) r->sortingOrder = 10;
  }
}

}  // namespace game
