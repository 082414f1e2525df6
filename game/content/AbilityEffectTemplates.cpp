#include "game/content/AbilityEffectTemplates.hpp"

#include <string>

#include "engine/core/Templates.hpp"
#include "engine/core/World.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/art/EffectAnimation.hpp"
#include "game/art/EffectArt.hpp"
#include "game/art/EffectSound.hpp"

namespace game {

namespace {
using engine::GameObject;
using engine::World;
using Self = AbilityEffectTemplates;

// Above the characters (order 10) unless the ability sets its own order.
constexpr int kOverCharacters = 15;

// The effect's root with its picture on a child "Picture", animated; `keep` leaves a one-shot
// strip on its last frame for the ability that owns the object to remove.
GameObject* Effect(World& world, const char* path, float scale, engine::Vector3 offset, int order, bool keep) {
  const std::string picture = EffectArt::PictureOf(path);
  GameObject* go = world.CreateObject(picture.substr(8));
  go->SetActive(false);
  GameObject* child = world.CreateObject("Picture", &go->transform());
  child->transform().SetLocalPosition(offset);
  child->transform().SetLocalScale({scale, scale, 1});
  auto* r = child->AddComponent<engine::SpriteRenderer>();
  r->sprite = EffectArt::Get(picture);
  r->sortingOrder = order;
  if (EffectArt::FrameCount(picture) > 1) {
    auto* animation = child->AddComponent<EffectAnimation>();
    animation->pictureName = picture;
    animation->destroyWhenDone = !keep;
  }
  return go;
}

// Scale that makes a picture `width` world units wide.
float ScaleToWidth(const char* path, float width) {
  engine::SpritePtr sprite = EffectArt::Get(EffectArt::PictureOf(path));
  if (!sprite || sprite->pixelsPerUnit <= 0 || sprite->rect.width <= 0) return 1;
  return width / (sprite->rect.width / sprite->pixelsPerUnit);
}

void AddSound(GameObject& go, const char* clip, float volume) {
  auto* sound = go.AddComponent<EffectSound>();
  sound->clipPath = clip;
  sound->volume = volume;
}

// Speed streaks behind the hero for the length of a dash; the dash removes them.
GameObject* BuildDash(World& world) {
  GameObject* go = Effect(world, Self::DashEffect, 2.0f, {-0.4f, 0.8f, -0.05f}, kOverCharacters, true);
  AddSound(*go, "sounds/sfx/Dodge", 0.7f);
  go->SetActive(true);
  return go;
}

// The glow the hero travels in; loops until the teleport removes it.
GameObject* BuildTeleportEnergy(World& world) {
  GameObject* go = Effect(world, Self::TeleportEnergy, 1.75f, {0, 0.7f, 0}, kOverCharacters, true);
  go->SetActive(true);
  return go;
}

// The landing blast, drawn as wide as the explosion's reach; the teleport removes it.
GameObject* BuildTeleportExplosion(World& world) {
  GameObject* go = Effect(world, Self::TeleportExplosion,
                          ScaleToWidth(Self::TeleportExplosion, 2 * Self::TeleportExplosionRadius), {0, 0.3f, 0},
                          kOverCharacters, true);
  go->SetActive(true);
  return go;
}

// The crosshair over a marked enemy's head; the mark removes it when it runs out.
GameObject* BuildHunterMark(World& world) {
  GameObject* go = Effect(world, Self::HunterMark, 1.0f, {0, 0, -0.05f}, kOverCharacters + 5, false);
  AddSound(*go, "sounds/sfx/Staff_2", 0.6f);
  go->SetActive(true);
  return go;
}

// Vines holding a rooted enemy; the area roots time it out with the root.
GameObject* BuildRoots(World& world) {
  GameObject* go = Effect(world, Self::Roots, 1.0f, {0, 0, 0}, 9, true);
  go->SetActive(true);
  return go;
}

// Rising chevrons with a few sparks over a buffed ally; the hero starts the sparks and times the
// indicator out.
GameObject* BuildSpeed(World& world) {
  GameObject* go = Effect(world, Self::Speed, 1.0f, {0, 0, 0}, 10, false);
  GameObject* sparks = world.CreateObject("Sparks", &go->transform());
  sparks->SetActive(false);
  auto* ps = sparks->AddComponent<engine::ParticleSystem>();
  ps->main.startLifetime = engine::MinMaxCurve(0.4f, 0.7f);
  ps->main.startSpeed = engine::MinMaxCurve(0.6f, 1.0f);
  ps->main.startSize = engine::MinMaxCurve(0.05f, 0.1f);
  ps->main.startColor = engine::MinMaxGradient(engine::Color{0.5f, 0.85f, 1, 1}, engine::Color{0.9f, 1, 1, 1});
  ps->main.maxParticles = 24;
  ps->main.playOnAwake = false;
  ps->emission.rateOverTime = 12.0f;
  ps->shape.shapeType = engine::ParticleSystemShapeType::Circle;
  ps->shape.radius = 0.3f;
  ps->colorOverLifetime.enabled = true;
  ps->colorOverLifetime.color = engine::MinMaxGradient(engine::Color{1, 1, 1, 1}, engine::Color{1, 1, 1, 0});
  go->SetActive(true);
  return go;
}

// One strike from the sky, its impact at the object's position; the storm removes it after 1 s.
GameObject* BuildLightning(World& world) {
  GameObject* go = Effect(world, Self::Lightning, 1.0f, {0, 0, 0}, 100, true);
  go->SetActive(true);
  return go;
}

void RegisterIfMissing(const char* path, engine::TemplateFactory factory) {
  // The enemies' teleporting elites share these two paths and may have registered them first.
  if (!engine::Templates::Has(path)) engine::Templates::Register(path, std::move(factory));
}

}  // namespace

void AbilityEffectTemplates::Register() {
  engine::Templates::Register(DashEffect, BuildDash);
  RegisterIfMissing(TeleportEnergy, BuildTeleportEnergy);
  RegisterIfMissing(TeleportExplosion, BuildTeleportExplosion);
  engine::Templates::Register(HunterMark, BuildHunterMark);
  engine::Templates::Register(Speed, BuildSpeed);
  engine::Templates::Register(Lightning, BuildLightning);
  engine::Templates::Register(Roots, BuildRoots);
}

}  // namespace game
