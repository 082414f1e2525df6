/*
 * Builds the prefabs for the ranged allies' shots, zones and glows in code and files each under
 * its path in the template registry. Register ties a path to a builder, and a builder run later
 * makes one object in the world it is given. The builders turn the root off, add and wire its
 * components, then turn it on again, so that nothing starts half wired. Sprites come from
 * EffectArt by a picture name derived from the same path, and SpanScale turns a radius from the
 * component into a picture size, so art and gameplay range stay in step.
 */
#include "game/content/RangedAllyTemplates.hpp"

#include <string>

#include "engine/core/Templates.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/CircleCollider2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/allies/IceStorm.hpp"
#include "game/allies/ToxicZone.hpp"
#include "game/art/EffectAnimation.hpp"
#include "game/art/EffectArt.hpp"
#include "game/characters/ProjectileController.hpp"

namespace game {

namespace {
using engine::GameObject;
using engine::World;

// Sorting orders, where a higher number draws later: 2 for the ground, 14 for shots, 15 for charge
// glows (kShotOrder + 1) and 16 for the storm.
constexpr int kGroundOrder = 2;  // zones and rings lie under the characters
constexpr int kShotOrder = 14;
constexpr int kStormOrder = 16;  // the storm blows over them

// Scale that makes a picture span `width` world units across.
float SpanScale(const std::string& picture, float width) {
  // A sprite is pixels / pixelsPerUnit units wide at scale 1. A 128 pixel picture at 64 pixels per
  // unit spans 2 units, so a width of 4 gives 4 * 64 / 128 = 2. A missing sprite or a zero width
  // falls back to 1, which also avoids dividing by zero.
  engine::SpritePtr sprite = EffectArt::Get(picture);
  const float pixels = sprite ? sprite->rect.width : 0;
  return pixels > 0 ? width * sprite->pixelsPerUnit / pixels : 1;
}

// Puts the sprite on a child so that its scale does not stretch the root's collider, whose radius
// stays in world units. The animation component is added only when the picture has more than one
// frame.
engine::SpriteRenderer* Picture(World& world, GameObject& parent, const std::string& picture, int order, float scale) {
  GameObject* child = world.CreateObject("Picture", &parent.transform());
  child->transform().SetLocalScale({scale, scale, 1});
  auto* r = child->AddComponent<engine::SpriteRenderer>();
  r->sprite = EffectArt::Get(picture);
  r->sortingOrder = order;
  if (EffectArt::FrameCount(picture) > 1) child->AddComponent<EffectAnimation>()->pictureName = picture;
  return r;
}

// A falling arrow: a kinematic body with a small trigger, so its contacts reach the projectile.
GameObject* Arrow(World& world, const char* path) {
  const std::string picture = EffectArt::PictureOf(path);
  // Drops the eight characters of "Effects/" so the object carries the bare picture name. A
  // picture name shorter than that would make substr throw.
  GameObject* go = world.CreateObject(picture.substr(8));
  go->SetActive(false);
  go->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
  auto* trigger = go->AddComponent<engine::CircleCollider2D>();
  trigger->SetRadius(0.2f);
  trigger->SetIsTrigger(true);
  auto* r = go->AddComponent<engine::SpriteRenderer>();
  r->sprite = EffectArt::Get(picture);
  r->sortingOrder = kShotOrder;
  go->AddComponent<ProjectileController>();
  go->SetActive(true);
  return go;
}

// Here ToxicZone alone names the component, while RangedAllyTemplates::ToxicZone is the path
// string. The component is added first because its radius sizes the picture, the trigger and the
// fumes.
GameObject* BuildToxicZone(World& world) {
  GameObject* go = world.CreateObject("NewToxicZone");
  go->SetActive(false);
  auto* zone = go->AddComponent<ToxicZone>();
  const std::string picture = EffectArt::PictureOf(RangedAllyTemplates::ToxicZone);
  // The diameter would be radius * 2, so 2.4 lets the pool reach a fifth past the trigger: with a
  // radius of 2 the picture is 4.8 wide and the trigger 4.
  zone->zoneIndicator = Picture(world, *go, picture, kGroundOrder, SpanScale(picture, zone->radius * 2.4f));
  auto* trigger = go->AddComponent<engine::CircleCollider2D>();
  trigger->SetRadius(zone->radius);
  trigger->SetIsTrigger(true);
  // Bubbles rising off the pool.
  GameObject* fumes = world.CreateObject("Fumes", &go->transform());
  auto* ps = fumes->AddComponent<engine::ParticleSystem>();
  ps->main.startLifetime = engine::MinMaxCurve(0.6f, 1.0f);
  ps->main.startSpeed = engine::MinMaxCurve(0.3f, 0.6f);
  ps->main.startSize = engine::MinMaxCurve(0.08f, 0.16f);
  ps->main.startColor = engine::MinMaxGradient(engine::Color{0.6f, 1, 0.3f, 0.8f}, engine::Color{0.3f, 0.8f, 0.2f, 0.6f});
  // At 14 bubbles a second, each living at most 1 second, about 14 are alive at once, so the cap
  // of 30 leaves room to raise the rate.
  ps->main.maxParticles = 30;
  ps->emission.rateOverTime = 14.0f;
  ps->shape.shapeType = engine::ParticleSystemShapeType::Circle;
  ps->shape.radius = zone->radius * 0.8f;
  ps->colorOverLifetime.enabled = true;
  ps->colorOverLifetime.color = engine::MinMaxGradient(engine::Color{1, 1, 1, 1}, engine::Color{1, 1, 1, 0});
  zone->toxicEffect = ps;
  go->SetActive(true);
  return go;
}

GameObject* BuildFreezeAura(World& world) {
  GameObject* go = world.CreateObject("FreezeAuraEffect");
  go->SetActive(false);
  const std::string picture = EffectArt::PictureOf(RangedAllyTemplates::FreezeAura);
  // The picture spans one unit, so the ring's own scale is its diameter.
  engine::SpriteRenderer* r = Picture(world, *go, picture, kGroundOrder, SpanScale(picture, 1));
  r->color = engine::Color{0.85f, 0.95f, 1, 0.75f};
  auto* aura = go->AddComponent<FreezeAuraEffect>();
  // Sends the component's own starting radius through its setter, so a new ring is sized by the
  // same route as a later change. A radius of 3 calls for a scale of 6.
  aura->SetAuraRadius(aura->auraRadius);
  go->SetActive(true);
  return go;
}

GameObject* BuildIceStorm(World& world) {
  GameObject* go = world.CreateObject("IceStorm");
  go->SetActive(false);
  auto* storm = go->AddComponent<IceStorm>();
  const std::string picture = EffectArt::PictureOf(RangedAllyTemplates::IceStorm);
  Picture(world, *go, picture, kStormOrder, SpanScale(picture, storm->stormRadius * 2));
  GameObject* snow = world.CreateObject("Snow", &go->transform());
  auto* ps = snow->AddComponent<engine::ParticleSystem>();
  // Unlike the fumes, the snow does not start by itself when the object turns on. The storm
  // component receives the system below and needs that reference to control it.
  ps->main.playOnAwake = false;
  ps->main.loop = true;
  ps->main.startLifetime = engine::MinMaxCurve(0.5f, 1.0f);
  ps->main.startSpeed = engine::MinMaxCurve(0.5f, 1.5f);
  ps->main.startSize = engine::MinMaxCurve(0.1f, 0.2f);
  ps->main.startColor = engine::MinMaxGradient(engine::Color{1, 1, 1, 0.9f}, engine::Color{0.75f, 0.9f, 1, 0.8f});
  ps->main.maxParticles = 80;
  ps->emission.rateOverTime = 50.0f;
  ps->shape.shapeType = engine::ParticleSystemShapeType::Circle;
  ps->shape.radius = storm->stormRadius * 0.8f;
  storm->stormParticleSystem = ps;
  go->SetActive(true);
  return go;
}

// Only a picture at its natural size, with no behaviour or collider, so the code that spawns it
// has to place it and end it.
GameObject* BuildCharge(World& world, const char* path) {
  const std::string picture = EffectArt::PictureOf(path);
  GameObject* go = world.CreateObject(picture.substr(8));
  go->SetActive(false);
  Picture(world, *go, picture, kShotOrder + 1, 1);
  go->SetActive(true);
  return go;
}

}  // namespace

// The arrows and the charges share a builder, so a lambda passes the path on to pick the picture.
// The paths are static constants, which is why the lambdas need no capture.
void RangedAllyTemplates::Register() {
  engine::Templates::Register(RainArrow, [](World& w) { return Arrow(w, RainArrow); });
  engine::Templates::Register(ToxicArrow, [](World& w) { return Arrow(w, ToxicArrow); });
  engine::Templates::Register(ToxicZone, BuildToxicZone);
  engine::Templates::Register(FreezeAura, BuildFreezeAura);
  engine::Templates::Register(IceStorm, BuildIceStorm);
  engine::Templates::Register(MagicCharge, [](World& w) { return BuildCharge(w, MagicCharge); });
  engine::Templates::Register(FireBallCharge, [](World& w) { return BuildCharge(w, FireBallCharge); });
}

}  // namespace game
