/*
 * Registers six builder functions under template paths, so each effect is made by the builder its
 * path names. A builder creates an inactive root, adds pictures, particles and controllers, fills
 * their fields and only then activates it, so the components go live fully configured. The trap
 * and the ballista get a sprite library made from their strip and an animator data file, while the
 * other four play their strips through EffectAnimation. The trap holds the cloud and the debuff as
 * template paths, which the same Register call covers.
 */
#include "game/content/MeteorTrapBallistaTemplates.hpp"

#include <memory>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/Templates.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/CircleCollider2D.hpp"
#include "engine/physics/LayerMask.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/AnimatorController.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/SpriteLibrary.hpp"
#include "engine/render/SpriteLibraryComponent.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/characters/Abilities/BallistaController.hpp"
#include "game/characters/Abilities/PoisonTrapController.hpp"
#include "game/art/EffectAnimation.hpp"
#include "game/art/EffectArt.hpp"

namespace game {

namespace {

using engine::Color;
using engine::GameObject;
using engine::World;
using T = MeteorTrapBallistaTemplates;

// Ground pictures stay below the turret, and the meteor, its blast and the cloud draw over both.
// The debuff's pool uses kGroundOrder + 1, which is 3, to lie over a trap.
constexpr int kMeteorOrder = 40;
constexpr int kGroundOrder = 2;
constexpr int kTurretOrder = 12;
// Pixels per world unit of the generated pictures.
constexpr float kPixelsPerUnit = 16;

// EffectAnimation is added only when asked for and when the strip has more than one frame. In the
// other cases destroyWhenDone has no effect, and nothing here removes the picture.
engine::SpriteRenderer* Picture(GameObject& go, const char* picture, int order, bool animate,
                                bool destroyWhenDone = true) {
  auto* r = go.AddComponent<engine::SpriteRenderer>();
  r->sprite = EffectArt::Get(picture);
  r->sortingOrder = order;
  if (animate && EffectArt::FrameCount(picture) > 1) {
    auto* anim = go.AddComponent<EffectAnimation>();
    anim->pictureName = picture;
    anim->destroyWhenDone = destroyWhenDone;
  }
  return r;
}

// A looked-up animator data file, logged by name when it is missing (the component then acts
// without it).
engine::AnimatorControllerPtr Controller(const char* dataName) {
  engine::AnimatorControllerPtr c = engine::AnimatorController::Load(dataName);
  if (!c) engine::Log::Warning(std::string("MeteorTrapBallistaTemplates: animator data '") + dataName + "' is missing.");
  return c;
}

// The frames of a strip as a sprite library: category `category`, labels "0".."n-1".
std::shared_ptr<engine::SpriteLibrary> StripLibrary(const char* picture, const char* category) {
  auto library = std::make_shared<engine::SpriteLibrary>(category);
  // Labels follow the frame index, so a frame that cannot be loaded leaves a gap and does not
  // shift the later ones: a strip of 4 without frame 1 gives "0", "2" and "3".
  for (int i = 0; i < EffectArt::FrameCount(picture); ++i) {
    if (engine::SpritePtr frame = EffectArt::Get(picture, i)) library->AddSprite(category, std::to_string(i), frame);
  }
  return library;
}

// Common particle set-up: start colours between the two given, alpha fading to zero over each
// particle's life, and a circular source. Callers still set the lifetime, speed, size, rate and
// radius.
engine::ParticleSystem* Particles(GameObject& go, Color from, Color to) {
  auto* ps = go.AddComponent<engine::ParticleSystem>();
  ps->useAutoRandomSeed = false;  // keeps the shared generator's sequence for the game's own draws
  ps->randomSeed = 11;
  ps->main.startColor = engine::MinMaxGradient(from, to);
  ps->colorOverLifetime.enabled = true;
  ps->colorOverLifetime.color = engine::MinMaxGradient(Color{1, 1, 1, 1}, Color{1, 1, 1, 0});
  ps->shape.shapeType = engine::ParticleSystemShapeType::Circle;
  return ps;
}

GameObject* BuildMeteor(World& world) {
  GameObject* go = world.CreateObject("Meteor");
  go->SetActive(false);
  GameObject* picture = world.CreateObject("Picture", &go->transform());
  picture->transform().SetLocalScale({1.5f, 1.5f, 1});
  Picture(*picture, "Effects/Meteor", kMeteorOrder, true);
  // Embers left behind in the world along the fall.
  GameObject* trail = world.CreateObject("Trail", &go->transform());
  auto* ps = Particles(*trail, Color{1, 0.8f, 0.3f, 1}, Color{1, 0.35f, 0.05f, 1});
  ps->main.startLifetime = engine::MinMaxCurve(0.25f, 0.5f);
  ps->main.startSpeed = 0.4f;
  ps->main.startSize = engine::MinMaxCurve(0.1f, 0.25f);
  // World space leaves each ember where it was emitted while the root falls on; in local space the
  // trail would travel along with the meteor.
  ps->main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
  // 50 embers a second living at most 0.5 seconds make about 25 at once, so the cap of 60 does not
  // thin the trail.
  ps->main.maxParticles = 60;
  ps->emission.rateOverTime = 50.0f;
  ps->shape.radius = 0.25f;
  go->SetActive(true);
  return go;
}

GameObject* BuildMeteorExplosion(World& world) {
  GameObject* go = world.CreateObject("MeteorExplosion");
  go->SetActive(false);
  // Drawn to cover the meteor's 5-unit blast (the strip is 48 pixels across).
  const float scale = 2 * 5 / (48 / kPixelsPerUnit);
  GameObject* picture = world.CreateObject("Picture", &go->transform());
  // The strip is 48 / 16 = 3 units wide, so a scale of 10 / 3, about 3.33, makes it span the
  // blast's 10-unit diameter. kPixelsPerUnit is a float; with integers the division would give 3.
  picture->transform().SetLocalScale({scale, scale, 1});
  Picture(*picture, "Effects/MeteorExplosion", kMeteorOrder, true);
  GameObject* sparks = world.CreateObject("Sparks", &go->transform());
  auto* ps = Particles(*sparks, Color{1, 0.9f, 0.4f, 1}, Color{1, 0.3f, 0.05f, 1});
  ps->main.loop = false;
  ps->main.duration = 0.5f;
  ps->main.startLifetime = engine::MinMaxCurve(0.4f, 0.9f);
  ps->main.startSpeed = engine::MinMaxCurve(2.0f, 5.0f);
  ps->main.startSize = engine::MinMaxCurve(0.15f, 0.35f);
  ps->main.maxParticles = 60;
  // With no steady rate, the burst at time 0 supplies all 40 sparks, within the cap of 60, and
  // looping is off so that it fires once.
  ps->emission.rateOverTime = 0.0f;
  ps->emission.SetBursts({engine::ParticleSystem::Burst{0, 40.0f}});
  ps->shape.radius = 0.5f;
  go->SetActive(true);
  return go;
}

GameObject* BuildTrap(World& world) {
  GameObject* go = world.CreateObject("Trap");
  go->SetActive(false);
  // The strip reaches the Animator as a sprite library below, so EffectAnimation is left out; two
  // components would otherwise change the same picture.
  Picture(*go, "Effects/Trap", kGroundOrder, false);
  go->AddComponent<engine::SpriteLibraryComponent>()->spriteLibraryAsset = StripLibrary("Effects/Trap", "Trap");
  go->AddComponent<engine::Animator>()->runtimeAnimatorController = Controller(T::TrapAnimation);
  auto* trigger = go->AddComponent<engine::CircleCollider2D>();
  trigger->SetRadius(0.45f);
  // As a trigger the circle reports who steps on it without blocking their way.
  trigger->SetIsTrigger(true);
  auto* trap = go->AddComponent<PoisonTrapController>();
  trap->enemyLayerMask = engine::LayerMask::GetMask({"Enemy"});
  trap->poisonCloudEffectPrefab = T::PoisonCloud;
  trap->poisonDebuffEffectPrefab = T::PoisonDebuffEffect;
  go->SetActive(true);
  return go;
}

GameObject* BuildPoisonCloud(World& world) {
  GameObject* go = world.CreateObject("PoisonCloud");
  go->SetActive(false);
  // Drawn over the trap's 3-unit poison radius (the strip is 48 pixels across).
  const float scale = 2 * 3 / (48 / kPixelsPerUnit);
  GameObject* picture = world.CreateObject("Picture", &go->transform());
  // Here the 3-unit strip has to span a 6-unit diameter, so the scale is exactly 2.
  picture->transform().SetLocalScale({scale, scale, 1});
  picture->transform().SetLocalPosition({0, 0.3f, -0.1f});
  Picture(*picture, "Effects/PoisonCloudBoss", kMeteorOrder, true);
  // The removal is queued while building, so the 1.2 seconds count from the cloud's creation and
  // not from the end of its strip.
  world.Destroy(go, T::PoisonCloudLifetime);
  go->SetActive(true);
  return go;
}

GameObject* BuildPoisonDebuffEffect(World& world) {
  GameObject* go = world.CreateObject("PoisonDebuffEffect");
  go->SetActive(false);
  GameObject* pool = world.CreateObject("Pool", &go->transform());
  pool->transform().SetLocalScale({0.6f, 0.6f, 1});
  Picture(*pool, "Effects/PoisonPool", kGroundOrder + 1, true);
  // Green bubbles rising from the poisoned character.
  GameObject* bubbles = world.CreateObject("Bubbles", &go->transform());
  bubbles->transform().SetLocalPosition({0, 0.3f, -0.05f});
  auto* ps = Particles(*bubbles, Color{0.45f, 1, 0.3f, 0.9f}, Color{0.2f, 0.75f, 0.15f, 0.9f});
  ps->main.startLifetime = engine::MinMaxCurve(0.6f, 1.0f);
  ps->main.startSpeed = 0.0f;
  ps->main.startSize = engine::MinMaxCurve(0.08f, 0.18f);
  ps->main.maxParticles = 20;
  ps->emission.rateOverTime = 10.0f;
  ps->shape.radius = 0.3f;
  ps->velocityOverLifetime.enabled = true;
  // With a start speed of zero the rise comes from this module alone: a bubble climbs between 0.8
  // * 0.6 = 0.48 and 1.4 * 1.0 = 1.4 units before it fades.
  ps->velocityOverLifetime.y = engine::MinMaxCurve(0.8f, 1.4f);
  go->SetActive(true);
  return go;
}

GameObject* BuildBallista(World& world) {
  GameObject* go = world.CreateObject("Ballista");
  go->SetActive(false);
  // The picture stands on the turret's point, which is where it was set down.
  GameObject* picture = world.CreateObject("Picture", &go->transform());
  picture->transform().SetLocalPosition({0, 0.8f, 0});
  Picture(*picture, "Effects/Ballista", kTurretOrder, false);
  go->AddComponent<engine::SpriteLibraryComponent>()->spriteLibraryAsset = StripLibrary("Effects/Ballista", "Ballista");
  go->AddComponent<engine::Animator>()->runtimeAnimatorController = Controller(T::BallistaAnimation);
  GameObject* left = world.CreateObject("SpawnPointLeft", &go->transform());
  left->transform().SetLocalPosition({-0.9f, 0.9f, 0});
  GameObject* right = world.CreateObject("SpawnPointRight", &go->transform());
  right->transform().SetLocalPosition({0.9f, 0.9f, 0});
  auto* ballista = go->AddComponent<BallistaController>();
  // Both points are children of the turret, so they move with it. They mirror each other 0.9 to
  // either side, and the list holds the left one first.
  ballista->projectileSpawnPoints = {left, right};
  go->SetActive(true);
  return go;
}

}  // namespace

// Nothing is built here, only paths are bound to builders. There is no check for an earlier
// registration, so a second call registers the same builders again.
void MeteorTrapBallistaTemplates::Register() {
  engine::Templates::Register(Meteor, BuildMeteor);
  engine::Templates::Register(MeteorExplosion, BuildMeteorExplosion);
  engine::Templates::Register(Trap, BuildTrap);
  engine::Templates::Register(PoisonCloud, BuildPoisonCloud);
  engine::Templates::Register(PoisonDebuffEffect, BuildPoisonDebuffEffect);
  engine::Templates::Register(Ballista, BuildBallista);
}

}  // namespace game
