/*
 * Builds the hero's shots, bursts and target marker and registers a builder for each under its
 * template path. The path also decides the picture and the object's name, so one constant ties the
 * three together. Shots are kinematic trigger bodies driven by a projectile component, while
 * bursts are a root that plays a strip on a child picture. Roots stay inactive until they are
 * complete, and are activated as the last step.
 */
#include "game/content/EffectTemplates.hpp"

#include <string>

#include "engine/core/Templates.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/CircleCollider2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/ParticleSystemRenderer.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/characters/ProjectileController.hpp"
#include "game/art/EffectAnimation.hpp"
#include "game/art/EffectArt.hpp"

namespace game {

namespace {
using engine::GameObject;
using engine::World;

constexpr int kShotOrder = 14;
constexpr int kBurstOrder = 20;

// Unlike a burst, the sprite and its animation share one object here. The animation is added only
// for strips of more than one frame.
engine::SpriteRenderer* Picture(GameObject& go, const std::string& picture, int order) {
  auto* r = go.AddComponent<engine::SpriteRenderer>();
  r->sprite = EffectArt::Get(picture);
  r->sortingOrder = order;
  if (EffectArt::FrameCount(picture) > 1) go.AddComponent<EffectAnimation>()->pictureName = picture;
  return r;
}

// A flying shot: a kinematic body with a small trigger, so its contacts reach the projectile.
GameObject* Shot(World& world, const char* path, float radius) {
  // substr(8) cuts the leading "Effects/", which is eight characters long: "Effects/ArrowPlayer"
  // names the object "ArrowPlayer".
  GameObject* go = world.CreateObject(EffectArt::PictureOf(path).substr(8));
  go->SetActive(false);
  auto* body = go->AddComponent<engine::Rigidbody2D>();
  body->SetBodyType(engine::RigidbodyType2D::Kinematic);
  auto* trigger = go->AddComponent<engine::CircleCollider2D>();
  trigger->SetRadius(radius);
  trigger->SetIsTrigger(true);
  Picture(*go, EffectArt::PictureOf(path), kShotOrder);
  go->AddComponent<ProjectileController>();
  // Still inactive, so a caller can add children before the shot starts; each caller must activate
  // it.
  return go;
}

GameObject* BuildArrow(World& world) {
  GameObject* go = Shot(world, EffectTemplates::ArrowPlayer, 0.15f);
  go->SetActive(true);
  return go;
}

// The wider trigger, 0.25 against the arrow's 0.15, makes the ball hit over a broader path.
GameObject* BuildFireball(World& world) {
  GameObject* go = Shot(world, EffectTemplates::FireBallPlayer, 0.25f);
  // Embers left behind in the world while the ball flies on.
  GameObject* trail = world.CreateObject("Trail", &go->transform());
  auto* ps = trail->AddComponent<engine::ParticleSystem>();
  ps->main.startLifetime = engine::MinMaxCurve(0.2f, 0.4f);
  ps->main.startSpeed = 0.3f;
  ps->main.startSize = engine::MinMaxCurve(0.08f, 0.16f);
  ps->main.startColor = engine::MinMaxGradient(engine::Color{1, 0.85f, 0.3f, 1}, engine::Color{1, 0.4f, 0.1f, 1});
  // In world space the embers keep the place where they were emitted; in local space they would be
  // carried along with the ball.
  ps->main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
  ps->main.maxParticles = 40;
  // At 40 embers a second living at most 0.4 seconds, about 16 exist at once, well under the cap
  // of 40.
  ps->emission.rateOverTime = 40.0f;
  ps->shape.shapeType = engine::ParticleSystemShapeType::Circle;
  ps->shape.radius = 0.1f;
  ps->colorOverLifetime.enabled = true;
  ps->colorOverLifetime.color = engine::MinMaxGradient(engine::Color{1, 1, 1, 1}, engine::Color{1, 1, 1, 0});
  go->SetActive(true);
  return go;
}

// A one-shot burst that removes itself after its last frame.
GameObject* Burst(World& world, const char* path, float scale, engine::Vector3 pictureOffset) {
  const std::string name = EffectArt::PictureOf(path);
  GameObject* go = world.CreateObject(name.substr(8));
  go->SetActive(false);
  // Offset and scale go on the child, so the root stays at the spawn position with scale 1.
  GameObject* picture = world.CreateObject("Picture", &go->transform());
  picture->transform().SetLocalPosition(pictureOffset);
  picture->transform().SetLocalScale({scale, scale, 1});
  auto* r = picture->AddComponent<engine::SpriteRenderer>();
  r->sprite = EffectArt::Get(name);
  r->sortingOrder = kBurstOrder;
  // The animation is on the root, so removing its object at the end takes the picture with it. It
  // is added whatever the frame count, because it is also what ends the burst.
  go->AddComponent<EffectAnimation>()->pictureName = name;
  go->SetActive(true);
  return go;
}

// The picture is raised 0.8 units above the root, so the root can sit at the target's feet
// position. Its order is 14 - 3 = 11, under the shots.
GameObject* BuildTargetLock(World& world) {
  GameObject* go = world.CreateObject("TargetLock");
  go->SetActive(false);
  GameObject* picture = world.CreateObject("Picture", &go->transform());
  picture->transform().SetLocalPosition({0, 0.8f, -0.05f});
  Picture(*picture, EffectArt::PictureOf(EffectTemplates::TargetLock), kShotOrder - 3);
  go->SetActive(true);
  return go;
}

}  // namespace

// The lambdas bind path, scale and offset to the shared burst builder. The level-up burst is
// lifted 1.2 units to sit on the body, while explosion and spark stay centred on the spawn point.
void EffectTemplates::Register() {
  engine::Templates::Register(ArrowPlayer, BuildArrow);
  engine::Templates::Register(FireBallPlayer, BuildFireball);
  engine::Templates::Register(ExplosionEffect, [](World& w) { return Burst(w, ExplosionEffect, 2.0f, {0, 0, -0.1f}); });
  engine::Templates::Register(LevelUpEffect, [](World& w) { return Burst(w, LevelUpEffect, 1.0f, {0, 1.2f, -0.2f}); });
  engine::Templates::Register(HitSpark, [](World& w) { return Burst(w, HitSpark, 1.0f, {}); });
  engine::Templates::Register(TargetLock, BuildTargetLock);
}

}  // namespace game
