#include "game/enemies/HazardTemplates.hpp"

#include <string>

#include "engine/core/Templates.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/CircleCollider2D.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/art/EffectAnimation.hpp"
#include "game/art/EffectArt.hpp"
#include "game/enemies/DelayedExplosionController.hpp"
#include "game/enemies/FieryTrailController.hpp"
#include "game/enemies/PoisonCloudController.hpp"
#include "game/enemies/PoisonPoolController.hpp"
#include "game/enemies/SmokeCloudController.hpp"

namespace game {

namespace {
using engine::GameObject;
using engine::World;

constexpr int kGroundOrder = 2;
constexpr int kMarkOrder = 16;

// The warning is the one picture named otherwise than its template.
std::string PictureOf(const std::string& path) {
  if (path == HazardTemplates::DelayedExplosionWarning) return "Effects/DelayedExplosionWarning";
  return EffectArt::PictureOf(path);
}

// The picture on a child, scaled so its width spans the circle.
void Picture(World& world, GameObject& go, const std::string& picture, float radius, int order) {
  GameObject* child = world.CreateObject("Picture", &go.transform());
  auto* r = child->AddComponent<engine::SpriteRenderer>();
  r->sprite = EffectArt::Get(picture);
  r->sortingOrder = order;
  float width = 0;
  if (r->sprite && r->sprite->pixelsPerUnit > 0) width = r->sprite->rect.width / r->sprite->pixelsPerUnit;
  const float scale = width > 0 ? 2 * radius / width : 1.0f;
  child->transform().SetLocalScale({scale, scale, 1});
  if (EffectArt::FrameCount(picture) > 1) {
    auto* animation = child->AddComponent<EffectAnimation>();
    animation->pictureName = picture;
    animation->destroyWhenDone = false;
  }
}

// A ground hazard: a static trigger circle, the picture and the controller T. Built inactive so
// the controller's creation step sees its collider.
template <class T>
GameObject* BuildGround(World& world, const char* path, float radius) {
  const std::string picture = PictureOf(path);
  GameObject* go = world.CreateObject(picture.substr(8));
  go->SetActive(false);
  auto* trigger = go->AddComponent<engine::CircleCollider2D>();
  trigger->SetRadius(radius);
  trigger->SetIsTrigger(true);
  Picture(world, *go, picture, radius, kGroundOrder);
  go->AddComponent<T>();
  go->SetActive(true);
  return go;
}

// The burn mark over a character: stays until its effect ends.
GameObject* BuildFireMark(World& world) {
  GameObject* go = world.CreateObject("FireEffect");
  go->SetActive(false);
  Picture(world, *go, PictureOf(HazardTemplates::FireEffect), 0.5f, kMarkOrder);
  go->SetActive(true);
  return go;
}

// A one-shot effect (strike, teleport flash): plays once and goes, or goes after `life`.
GameObject* BuildFlash(World& world, const char* path, float radius, float life) {
  const std::string picture = PictureOf(path);
  GameObject* go = world.CreateObject(picture.substr(8));
  go->SetActive(false);
  Picture(world, *go, picture, radius, kMarkOrder);
  go->SetActive(true);
  if (life > 0) world.Destroy(go, life);
  return go;
}

}  // namespace

void HazardTemplates::Register() {
  engine::Templates::Register(LightningBoss, [](World& w) { return BuildFlash(w, LightningBoss, 0.75f, 1.0f); });
  // The departure flash stays until the glide ends; the arrival one is timed by its owner.
  engine::Templates::Register(TeleportEnergy, [](World& w) { return BuildFlash(w, TeleportEnergy, 0.75f, 0); });
  engine::Templates::Register(TeleportExplosion, [](World& w) { return BuildFlash(w, TeleportExplosion, 1.5f, 0); });
  engine::Templates::Register(PoisonCloudBoss,
                              [](World& w) { return BuildGround<PoisonCloudController>(w, PoisonCloudBoss, PoisonCloudRadius); });
  engine::Templates::Register(SmokeCloudBoss,
                              [](World& w) { return BuildGround<SmokeCloudController>(w, SmokeCloudBoss, SmokeCloudRadius); });
  engine::Templates::Register(DelayedExplosionWarning, [](World& w) {
    return BuildGround<DelayedExplosionController>(w, DelayedExplosionWarning, DelayedExplosionRadius);
  });
  engine::Templates::Register(FieryTrail,
                              [](World& w) { return BuildGround<FieryTrailController>(w, FieryTrail, FieryTrailRadius); });
  engine::Templates::Register(PoisonPoolPlayer,
                              [](World& w) { return BuildGround<PoisonPoolController>(w, PoisonPoolPlayer, PoisonPoolRadius); });
  engine::Templates::Register(FireEffect, BuildFireMark);
}

}  // namespace game
