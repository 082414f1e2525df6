#include "game/content/SpellTemplates.hpp"

#include <string>

#include "engine/core/Templates.hpp"
#include "game/content/RangedAllyTemplates.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/CircleCollider2D.hpp"
#include "engine/physics/LayerMask.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/characters/Spells/HealingAura.hpp"
#include "game/characters/Spells/Spells.hpp"
#include "game/characters/Spells/SpikesController.hpp"
#include "game/art/EffectAnimation.hpp"
#include "game/art/EffectArt.hpp"

namespace game {

namespace {

using engine::GameObject;
using engine::Vector3;
using engine::World;

// Characters draw at order 10 and sort among themselves by depth; ground spells share that order
// so a character in front of them covers them and one behind is covered.
constexpr int kCharacterOrder = 10;
constexpr int kOverCharacterOrder = 12;
// Ground effects: above the ground and decoration tilemaps, under the characters standing on them.
constexpr int kGroundEffectOrder = 9;

GameObject* Root(World& world, const char* name) {
  GameObject* go = world.CreateObject(name);
  go->SetActive(false);
  go->tag = "Spell";
  go->layer = engine::LayerMask::NameToLayer("Ignore Raycast");
  return go;
}

// A child showing a generated picture, animated when it has frames.
engine::SpriteRenderer* Picture(World& world, GameObject& parent, const char* picture, Vector3 local, float scale,
                                int order, bool holdLastFrame = false, float framesPerSecond = 0) {
  GameObject* go = world.CreateObject("Picture", &parent.transform());
  go->transform().SetLocalPosition(local);
  go->transform().SetLocalScale({scale, scale, 1});
  auto* r = go->AddComponent<engine::SpriteRenderer>();
  r->sprite = EffectArt::Get(picture);
  r->sortingOrder = order;
  if (EffectArt::FrameCount(picture) > 1) {
    auto* anim = go->AddComponent<EffectAnimation>();
    anim->pictureName = picture;
    anim->destroyWhenDone = !holdLastFrame;
    anim->framesPerSecond = framesPerSecond;
  }
  return r;
}

GameObject* BuildWhirlwind(World& world) {
  GameObject* go = Root(world, "Whirlwind");
  auto* body = go->AddComponent<engine::Rigidbody2D>();
  body->SetBodyType(engine::RigidbodyType2D::Kinematic);
  body->SetGravityScale(0);
  body->SetFreezeRotation(true);
  // The funnel stands on the ground: its trigger sits at the feet of the characters it meets.
  auto* trigger = go->AddComponent<engine::CircleCollider2D>();
  trigger->SetRadius(0.7f);
  trigger->SetOffset({0, -0.5f});
  trigger->SetIsTrigger(true);
  engine::SpriteRenderer* r = Picture(world, *go, "Effects/Whirlwind", {0, 0, -0.05f}, 1.5f, kOverCharacterOrder);
  r->color = engine::Color(0.85f, 0.95f, 1, 1);
  go->SetActive(true);
  return go;
}

// A column of flames across the hero's line of facing, 3.5 units long.
GameObject* BuildFireWall(World& world) {
  GameObject* go = Root(world, "FireWall");
  auto* box = go->AddComponent<engine::BoxCollider2D>();
  box->SetSize({1.0f, 3.6f});
  box->SetOffset({0, -0.8f});
  box->SetIsTrigger(true);
  constexpr int kCells = 7;
  for (int i = 0; i < kCells; ++i) {
    const float ground = -0.8f - 1.5f + 0.5f * static_cast<float>(i);  // the cell's foot, from the bottom up
    const float jitter = (i % 2 == 0) ? -0.2f : 0.2f;
    // Lower cells are nearer the viewer; slightly different rates keep the flames out of step.
    Picture(world, *go, "Effects/FireWall", {jitter, ground + 1.0f, ground * 0.01f}, 1.0f, kCharacterOrder, false,
            10.0f + static_cast<float>(i % 3) * 1.5f);
  }
  go->SetActive(true);
  return go;
}

GameObject* BuildShield(World& world) {
  GameObject* go = Root(world, "Shield");
  engine::SpriteRenderer* r = Picture(world, *go, "Effects/Shield", {}, 1.3f, kOverCharacterOrder);
  r->color = engine::Color(1, 1, 1, 0.8f);
  go->SetActive(true);
  return go;
}

GameObject* BuildHealingAura(World& world) {
  GameObject* go = Root(world, "HealingAura");
  auto* aura = go->AddComponent<HealingAura>();
  // The ring picture spans the healing circle (48 pixels = 3 units across at scale 1).
  engine::SpriteRenderer* r =
      Picture(world, *go, "Effects/HealingAura", {0, 0, -0.01f}, 2.0f * aura->auraRadius / 3.0f,
              HealingAura::DiscSortingOrder);
  r->color = engine::Color(1, 1, 1, 0.7f);
  go->SetActive(true);
  return go;
}

GameObject* BuildSpikes(World& world) {
  GameObject* go = Root(world, "Spikes");
  auto* spikes = go->AddComponent<SpikesController>();
  spikes->enemyLayerMask = engine::LayerMask::GetMask({"Enemy"});
  spikes->slowEffectPrefab = SpellTemplates::SpikesSlowMark;
  // The burst covers the hit circle (32 pixels = 2 units across at scale 1) and stays up.
  Picture(world, *go, "Effects/Spikes", {0, -0.5f, -0.01f}, spikes->radius, kGroundEffectOrder, true);
  go->SetActive(true);
  return go;
}

// The speed chevrons turned to point down, over a slowed enemy.
GameObject* BuildSlowMark(World& world) {
  GameObject* go = world.CreateObject("SpikesSlowMark");
  go->SetActive(false);
  engine::SpriteRenderer* r = Picture(world, *go, "Effects/Speed", {0, 0, -0.05f}, 1.0f, kOverCharacterOrder + 2);
  r->flipY = true;
  go->SetActive(true);
  return go;
}

}  // namespace

void SpellTemplates::Register() {
  engine::Templates::Register(Whirlwind, BuildWhirlwind);
  engine::Templates::Register(FireWall, BuildFireWall);
  engine::Templates::Register(Shield, BuildShield);
  engine::Templates::Register(HealingAura, BuildHealingAura);
  engine::Templates::Register(Spikes, BuildSpikes);
  engine::Templates::Register(SpikesSlowMark, BuildSlowMark);
}

Spells* SpellTemplates::BuildSpawner(World& world) {
  if (Spells* live = Spells::Instance()) return live;
  if (!engine::Templates::Has(Whirlwind)) Register();
  GameObject* go = world.CreateObject("Spells");
  go->SetActive(false);
  auto* spells = go->AddComponent<Spells>();
  spells->whirlwindPrefab = Whirlwind;
  spells->fireWallPrefab = FireWall;
  spells->shieldPrefab = Shield;
  spells->healingAuraPrefab = HealingAura;
  spells->spikesPrefab = Spikes;
  spells->rainArrowPrefab = RangedAllyTemplates::RainArrow;
  go->SetActive(true);
  return spells;
}

}  // namespace game
