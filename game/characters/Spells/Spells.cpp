/*
 * Creates spell objects from templates on request and hands each its numbers. The spawn methods
 * share one path: check the template, instantiate it, get or add the spell component, fill its
 * fields, play a sound. A null result means nothing was cast. Awake claims the shared instance and
 * reads the hero's ground mask, and Player() repeats that lookup later if the hero was absent or
 * has been replaced.
 */
#include "game/characters/Spells/Spells.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Templates.hpp"
#include "engine/core/World.hpp"
#include "game/characters/Player/CharacterControls.hpp"
#include "game/core/Managers/AudioManager.hpp"
#include "game/characters/Spells/FireWallSpell.hpp"
#include "game/characters/Spells/HealingAura.hpp"
#include "game/characters/Spells/ShieldSpell.hpp"
#include "game/characters/Spells/SpikesController.hpp"
#include "game/characters/Spells/WhirlwindSpell.hpp"

namespace game {

namespace {

// A template may already carry the spell component with its own settings; reusing it keeps those
// and avoids a second copy that would act twice.
template <class T>
T* GetOrAdd(engine::GameObject& go) {
  if (T* found = go.GetComponent<T>()) return found;
  return go.AddComponent<T>();
}

// Each spell announces itself with one of the gameplay sounds; silent without an audio manager.
void PlaySpellSound(SoundType type, engine::Vector3 at) {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(type, at);
}

// A vector too short to have a direction becomes zero instead of being divided by a length near
// zero.
engine::Vector2 NormalisedOrZero(engine::Vector2 v) { return v.Length() <= 0.00001f ? engine::Vector2{0, 0} : v.Normalized(); }

}  // namespace

void Spells::Awake() {
  if (!instance_.ClaimIfFree(*this)) return;  // a live spawner keeps the job; this one stays inert
  player = world().FindWithTag("Player");
  if (engine::GameObject* p = player.Get())
    if (auto* hero = p->GetComponent<CharacterControls>()) groundLayerMask = hero->groundLayerMask;
}

// Giving up the claim lets a spawner that awakes later take the job.
void Spells::OnDestroy() { instance_.Release(*this); }

engine::GameObject* Spells::Player() {
  if (!player) {
    player = world().FindWithTag("Player");
    // The mask is copied only while it is still 0, so one that is already set survives a change of
    // player.
    if (engine::GameObject* p = player.Get())
      if (auto* hero = p->GetComponent<CharacterControls>(); hero && groundLayerMask == 0)
        groundLayerMask = hero->groundLayerMask;
  }
  return player.Get();
}

float Spells::PlayerRotation() {
  engine::GameObject* p = Player();
  // Without a player the spell is created unrotated.
  return p ? p->transform().rotation() : 0;
}

bool Spells::CanSpawn(const std::string& path, const char* what) const {
  // An empty path and an unknown one both fail here; the warning names the path only when there is
  // one.
  if (!path.empty() && engine::Templates::Has(path)) return true;
  engine::Log::Warning(std::string("Spells: no ") + what + " template" + (path.empty() ? "" : " at '" + path + "'") +
                           "; the spell is not cast.",
                       &gameObject());
  return false;
}

engine::GameObject* Spells::SpawnSpellWhirlWind(CharacterControls* hero, float damage, float duration,
                                                float moveSpeed, engine::Vector3 position, engine::Vector2 direction) {
  // Checked before anything else, so a missing template costs the hero no cooldown.
  if (!CanSpawn(whirlwindPrefab, "whirlwind")) return nullptr;
  engine::GameObject* go = world().Instantiate(whirlwindPrefab, position, PlayerRotation());
  if (!go) return nullptr;
  WhirlwindSpell* spell = GetOrAdd<WhirlwindSpell>(*go);
  spell->damage = damage;
  spell->duration = duration;
  spell->moveSpeed = moveSpeed;
  spell->direction = NormalisedOrZero(direction);
  PlaySpellSound(SoundType::SwordSwing, position);
  // Reached only once the whirlwind exists; callers without a hero, passing null, start no
  // cooldown.
  if (hero) hero->SetAbilityCooldown(1);
  return go;
}

engine::GameObject* Spells::SpawnFireWall(float damage, float duration, engine::Vector3 position) {
  if (!CanSpawn(fireWallPrefab, "fire-wall")) return nullptr;
  engine::GameObject* go = world().Instantiate(fireWallPrefab, position, PlayerRotation());
  if (!go) return nullptr;
  FireWallSpell* spell = GetOrAdd<FireWallSpell>(*go);
  spell->damage = damage;
  spell->duration = duration;
  PlaySpellSound(SoundType::Staff, position);
  return go;
}

engine::GameObject* Spells::SpawnShield() { return SpawnShield(10, Player()); }

engine::GameObject* Spells::SpawnShield(float duration, engine::GameObject* target) {
  if (!target) target = Player();
  if (!target) return nullptr;
  // The centre point is required because the shield is attached to it.
  auto* character = target->GetComponent<BaseCharacterController>();
  if (!character || !character->centerPoint) return nullptr;
  // A second shield would add its attack speed on top, and whichever ended first would reset the
  // damage reduction to 0 while the other still stood.
  if (target->GetComponentInChildren<ShieldSpell>(true)) return nullptr;  // one shield per character
  if (!CanSpawn(shieldPrefab, "shield")) return nullptr;
  engine::Transform& centre = character->centerPoint->transform();
  // The parent matters: ShieldSpell::Start climbs two levels to find its character, so the shield
  // must hang directly under the centre point, and the centre point directly under the character.
  engine::GameObject* go = world().Instantiate(shieldPrefab, centre.position(), 0, &centre);
  if (!go) return nullptr;
  // Set after parenting, so the offset is relative to the centre point: no shift in x or y, and
  // half a unit along z.
  go->transform().SetLocalPosition({0, 0, -0.5f});
  ShieldSpell* spell = GetOrAdd<ShieldSpell>(*go);
  spell->damage = 0;
  spell->duration = duration;
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayPositiveEffect();
  return go;
}

engine::GameObject* Spells::SpawnHealingAura(float duration, engine::Vector3 position, float healRatePerSecond) {
  if (!CanSpawn(healingAuraPrefab, "healing-aura")) return nullptr;
  engine::GameObject* go = world().Instantiate(healingAuraPrefab, position, 0);
  if (!go) return nullptr;
  // Only duration and rate are passed on; radius, interval and colour stay as the template or the
  // component's defaults have them.
  HealingAura* aura = GetOrAdd<HealingAura>(*go);
  aura->duration = duration;
  aura->healRate = healRatePerSecond;
  PlaySpellSound(SoundType::QuickHeal, position);
  return go;
}

engine::GameObject* Spells::SpawnSpikes(float damage, engine::Vector3 position, engine::Vector2 direction) {
  if (!CanSpawn(spikesPrefab, "spikes")) return nullptr;
  engine::GameObject* go = world().Instantiate(spikesPrefab, position, 0);
  if (!go) return nullptr;
  SpikesController* spikes = GetOrAdd<SpikesController>(*go);
  spikes->damage = damage;
  // Player() comes before the mask is copied below, because its lookup may be what fills in a mask
  // that was still 0.
  spikes->owner = Player();
  // Passed on as given, not normalised as the whirlwind's direction is.
  spikes->initialDirection = direction;
  spikes->groundLayerMask = groundLayerMask;
  PlaySpellSound(SoundType::FireExplosion, position);
  return go;
}

}  // namespace game
