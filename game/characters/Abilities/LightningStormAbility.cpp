/*
 * Runs a storm around the hero as a routine. Activate starts it, StormRoutine picks a random point
 * about every third of a second, and Strike shows a bolt there, damages the enemies and raises the
 * damage the survivors take afterwards. The routine handle blocks a second storm while one is
 * running. The routine keeps the ability alive through a shared pointer, so the ability must be
 * owned by a shared_ptr before Activate.
 */
#include "game/characters/Abilities/LightningStormAbility.hpp"

#include "engine/core/Random.hpp"
#include "engine/core/Templates.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/render/ParticleSystemRenderer.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/characters/Player/CharacterControls.hpp"
#include "game/core/Managers/AudioManager.hpp"
#include "game/enemies/MobController.hpp"

namespace game {

LightningStormAbility::LightningStormAbility(CharacterControls& controller, std::string lightningPrefab)
    : _controller(&controller), _lightningPrefab(std::move(lightningPrefab)) {}

void LightningStormAbility::Activate(CharacterControls& controller) {
  if (_stormCoroutine.IsRunning()) return;
  // The template is checked again at each use: a scene may have dropped it since.
  if (_lightningPrefab.empty() || !engine::Templates::Has(_lightningPrefab)) return;
  // Reset before the routine starts, so that no strike of the new storm is lost from the count.
  _strikes = 0;
  _stormCoroutine = controller.StartRoutine(StormRoutine(shared_from_this(), &controller));
  controller.SetAbilityCooldown(Index);
}

engine::Routine LightningStormAbility::StormRoutine(std::shared_ptr<LightningStormAbility> self,
                                                    engine::Ref<CharacterControls> hero) {
  CharacterControls* h = hero.Get();
  if (!h) co_return;
  const double start = h->world().time().time;
  while (true) {
    h = hero.Get();
    if (!h) co_return;
    // The duration is read at every strike: a talent learnt mid-storm counts at once.
    if (h->world().time().time >= start + h->lightningStormDuration) co_return;
    // The offset reaches up to 4 units and is added to the hero's present position, so the storm
    // moves along with the hero. The first strike comes before the first wait.
    const engine::Vector2 offset = engine::Random::InsideUnitCircle() * self->_radius;
    const engine::Vector3 p = h->transform().position();
    self->Strike(*h, {p.x + offset.x, p.y + offset.y, StrikeZ});
    co_await engine::WaitSeconds{self->_strikeInterval};
  }
}

void LightningStormAbility::Strike(CharacterControls& controller, engine::Vector3 at) {
  ++_strikes;
  engine::World& world = controller.world();
  // A template dropped in mid-storm costs only the picture; the sound and the damage still follow.
  if (engine::Templates::Has(_lightningPrefab)) {
    if (engine::GameObject* bolt = world.Instantiate(_lightningPrefab, at)) {
      auto particles = bolt->GetComponentsInChildren<engine::ParticleSystemRenderer>(true);
      auto setLayer = [](engine::Renderer* r) {
        r->sortingLayerName = StrikeSortingLayer;
        r->sortingOrder = StrikeSortingOrder;
      };
      // Sprites get the layer and order only when the bolt has no particle renderers.
      if (!particles.empty()) {
        for (engine::ParticleSystemRenderer* r : particles) setLayer(r);
      } else {
        for (engine::SpriteRenderer* r : bolt->GetComponentsInChildren<engine::SpriteRenderer>(true)) setLayer(r);
      }
      world.Destroy(bolt, StrikeLifetime);
    }
  }
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(SoundType::FireExplosion, at);
  const float damage = controller.currentWeaponDamage * controller.lightningStrikeDamageMultiplier;
  for (engine::Collider2D* collider :
       engine::Physics2D::OverlapCircleAll(at.xy(), _strikeHitRadius, controller.enemyLayerMask)) {
    if (!collider) continue;
    auto* mob = collider->gameObject().GetComponent<MobController>();
    if (!mob || mob->preDeath) continue;
    // The hit may remove the enemy, so the Ref is tested before the pointer is used again. The
    // amplification comes after the hit, so a first strike does not boost its own damage.
    engine::Ref<MobController> ref(mob);
    mob->TakeDamage(damage, &controller.gameObject(), false);
    if (ref && !mob->preDeath)
      mob->ApplyDamageAmplification(controller.lightningDamageAmpMultiplier, controller.lightningDamageAmpDuration,
                                    this);
  }
}

}  // namespace game
