/*
 * Builds the bow and frost effects as small object trees and registers each builder under its
 * template path. A builder creates its root inactive, adds the body, pictures, sound and
 * controller, and activates it last, so the components start with their fields already set. Flying
 * shots share one physics body helper, and pictures go through a helper that adds looping
 * animation where the strip has several frames. Effects refer to each other by template path: the
 * orb names the shard and the slow mark, and the shard names its impact.
 */
#include "game/content/BowFrostTemplates.hpp"

#include <string>

#include "engine/core/Templates.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/CircleCollider2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/characters/Abilities/FrostOrbController.hpp"
#include "game/characters/Abilities/FrostShardProjectile.hpp"
#include "game/characters/ProjectileController.hpp"
#include "game/art/EffectAnimation.hpp"
#include "game/art/EffectArt.hpp"
#include "game/art/EffectSound.hpp"

namespace game {

namespace {
using engine::GameObject;
using engine::World;

// The gaps between the three orders leave characters above the auras and below the shots, with
// bursts over both.
constexpr int kGroundOrder = 2;  // auras lie under the characters
constexpr int kShotOrder = 14;
constexpr int kBurstOrder = 20;

// A picture on its own child; a looping strip is animated there (one-shot bursts are played by
// their root, which removes the whole effect at the end).
engine::SpriteRenderer* Picture(World& world, GameObject& parent, const char* picture, int order, float scale = 1,
                                bool animate = true) {
  GameObject* child = world.CreateObject("Picture", &parent.transform());
  child->transform().SetLocalScale({scale, scale, 1});
  auto* r = child->AddComponent<engine::SpriteRenderer>();
  r->sprite = EffectArt::Get(picture);
  r->sortingOrder = order;
  // A single-frame picture gets no animation component. Callers whose root plays the strip pass
  // animate = false, otherwise the child would run a second animation of the same picture.
  if (animate && EffectArt::FrameCount(picture) > 1) child->AddComponent<EffectAnimation>()->pictureName = picture;
  return r;
}

// Scale that makes a square picture span `diameter` world units.
float SpanScale(const char* picture, float diameter) {
  engine::SpritePtr sprite = EffectArt::Get(picture);
  float pixels = sprite ? sprite->rect.width : 0;
  // A 64-pixel picture at 32 pixels per unit is 2 units wide, so a diameter of 6 gives 6 * 32 / 64
  // = 3. A missing or zero-width sprite keeps scale 1, which avoids dividing by zero.
  return pixels > 0 ? diameter * sprite->pixelsPerUnit / pixels : 1;
}

// Both callers use this while the object is still inactive, so clip and volume are set before the
// sound component starts.
void Sound(GameObject& go, const char* clip, float volume) {
  auto* sound = go.AddComponent<EffectSound>();
  sound->clipPath = clip;
  sound->volume = volume;
}

// A kinematic body with a small trigger, so its contacts reach the shot's component.
GameObject* ShotBody(World& world, const char* name, float radius) {
  GameObject* go = world.CreateObject(name);
  // The body is returned inactive; the caller adds its own components and then has to activate it.
  go->SetActive(false);
  go->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
  auto* trigger = go->AddComponent<engine::CircleCollider2D>();
  trigger->SetRadius(radius);
  trigger->SetIsTrigger(true);
  return go;
}

// The sprite sits on the root itself and shows frame 0 only, since no animation is added.
GameObject* BuildRicochetArrow(World& world) {
  GameObject* go = ShotBody(world, "RicochetArrow", 0.15f);
  auto* r = go->AddComponent<engine::SpriteRenderer>();
  r->sprite = EffectArt::Get("Effects/RicochetArrow");
  r->sortingOrder = kShotOrder;
  go->AddComponent<ProjectileController>();
  go->SetActive(true);
  return go;
}

// The freeze strike's burst, as wide as the default freeze radius; removes itself when played.
GameObject* BuildFreezeEffect(World& world) {
  GameObject* go = world.CreateObject("FreezeEffect");
  go->SetActive(false);
  Picture(world, *go, "Effects/FreezeEffect", kBurstOrder, SpanScale("Effects/FreezeEffect", 6), false);
  go->AddComponent<EffectAnimation>()->pictureName = "Effects/FreezeEffect";
  Sound(*go, "sounds/sfx/Block_2", 0.6f);
  go->SetActive(true);
  return go;
}

// Reuses the freeze burst's picture at half its natural size, a fixed factor rather than a span in
// world units, with a quieter sound.
GameObject* BuildFrostShardImpact(World& world) {
  GameObject* go = world.CreateObject("FrostShardImpact");
  go->SetActive(false);
  Picture(world, *go, "Effects/FreezeEffect", kBurstOrder, 0.5f, false);
  go->AddComponent<EffectAnimation>()->pictureName = "Effects/FreezeEffect";
  Sound(*go, "sounds/sfx/Hit_2", 0.4f);
  go->SetActive(true);
  return go;
}

// The animation, if the picture has several frames, sits on the child, so the root is not removed
// by it.
GameObject* BuildFreezeStatus(World& world) {
  GameObject* go = world.CreateObject("FreezeStatusEffect");
  go->SetActive(false);
  Picture(world, *go, "Effects/FreezeStatusEffect", kBurstOrder);
  go->SetActive(true);
  return go;
}

// The aura is sized from the controller's own slow radius, so the drawn ring matches it: a radius
// of 2.5 would ask for a picture 5 units wide. The size is worked out once here; a radius changed
// later on an instance does not rescale the picture.
GameObject* BuildFrostOrb(World& world) {
  GameObject* go = world.CreateObject("FrostOrb");
  go->SetActive(false);
  go->tag = "Spell";
  auto* orb = go->AddComponent<FrostOrbController>();
  orb->slowEffectPrefab = BowFrostTemplates::FreezeStatusEffect;
  orb->shardPrefab = BowFrostTemplates::FrostShard;
  Picture(world, *go, "Effects/FrostOrb", kShotOrder);
  engine::SpriteRenderer* aura = Picture(world, *go, "Effects/FreezeAuraEffect", kGroundOrder,
                                         SpanScale("Effects/FreezeAuraEffect", orb->slowRadius * 2));
  // Both children start out named "Picture"; the new name tells the aura apart from the orb.
  aura->gameObject().name = "Aura";
  aura->color = engine::Color(1, 1, 1, 0.6f);
  go->SetActive(true);
  return go;
}

GameObject* BuildFrostShard(World& world) {
  GameObject* go = ShotBody(world, "FrostShard", 0.15f);
  go->tag = "Spell";
  // The picture points along +x; turned a quarter so the template points up, as the shard expects.
  engine::SpriteRenderer* picture = Picture(world, *go, "Effects/FrostShard", kShotOrder);
  // Only the child turns, so the root's rotation stays at zero for the shard's own steering.
  picture->transform().SetLocalRotation(90);
  go->AddComponent<FrostShardProjectile>()->impactEffectPrefab = BowFrostTemplates::FrostShardImpact;
  go->SetActive(true);
  return go;
}

}  // namespace

void BowFrostTemplates::Register() {
  engine::Templates::Register(RicochetArrow, BuildRicochetArrow);
  engine::Templates::Register(FreezeEffect, BuildFreezeEffect);
  engine::Templates::Register(FrostShardImpact, BuildFrostShardImpact);
  engine::Templates::Register(FreezeStatusEffect, BuildFreezeStatus);
  engine::Templates::Register(FrostOrb, BuildFrostOrb);
  engine::Templates::Register(FrostShard, BuildFrostShard);
}

}  // namespace game
