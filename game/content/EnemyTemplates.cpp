/*
 * Builds the enemies and the effects they use, and registers them by template path. One body
 * builder serves the plain enemy, the boss and every kind from the kind database; a kind takes
 * that finished body and overrides its role, ranges and stats. Shots, bursts and marks have their
 * own small builders. Registration also covers hazards, loot and gold, then checks the character
 * animations. Links between templates are stored as path strings, so those paths have to match
 * what is registered.
 */
#include "game/content/EnemyTemplates.hpp"

#include <utility>

#include "engine/core/Templates.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/CircleCollider2D.hpp"
#include "engine/physics/LayerMask.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/AnimatorController.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/ParticleSystemRenderer.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/characters/CharacterAudio.hpp"
#include "game/characters/CharacterRig.hpp"
#include "game/characters/ProjectileController.hpp"
#include "game/art/EffectAnimation.hpp"
#include "game/art/EffectArt.hpp"
#include "game/art/MoveDust.hpp"
#include "game/content/HeroTemplates.hpp"
#include "game/enemies/EnemyKindDatabase.hpp"
#include "game/enemies/HazardTemplates.hpp"
#include "game/enemies/MobController.hpp"
#include "game/enemies/MobSpawner.hpp"
#include "game/items/Data/ItemData.hpp"
#include "game/items/Data/ItemDatabase.hpp"
#include "game/items/Data/ResourceDatabase.hpp"
#include "game/items/Items/ResourceRows.hpp"
#include "game/items/Items/GoldController.hpp"
#include "game/items/Items/LootController.hpp"

namespace game {

namespace {
using engine::GameObject;
using engine::Vector3;
using engine::World;

constexpr int kShotOrder = 14;
constexpr int kBurstOrder = 20;

// The offset is local to the parent, so the point follows it as it moves.
GameObject* Point(World& world, GameObject& parent, const char* name, Vector3 local) {
  GameObject* go = world.CreateObject(name, &parent.transform());
  go->transform().SetLocalPosition(local);
  return go;
}

// Both callers pass false for destroyWhenDone, so reaching the end of a strip does not remove a
// shot or a mark.
engine::SpriteRenderer* Picture(GameObject& go, const std::string& picture, int order, bool destroyWhenDone) {
  auto* r = go.AddComponent<engine::SpriteRenderer>();
  r->sprite = EffectArt::Get(picture);
  r->sortingOrder = order;
  if (EffectArt::FrameCount(picture) > 1) {
    auto* animation = go.AddComponent<EffectAnimation>();
    animation->pictureName = picture;
    animation->destroyWhenDone = destroyWhenDone;
  }
  return r;
}

// At 10 puffs a second the cap of 16 matters only if a puff lives longer than 1.6 seconds.
void Dust(World& world, GameObject& parent) {
  MoveDustStyle style;
  style.startColor = engine::Color{0.75f, 0.7f, 0.6f, 0.55f};
  style.maxParticles = 16;
  style.rateOverTime = 10.0f;
  style.sortingOrder = EnemyTemplates::CharacterSortingOrder;
  AddMoveDust(world, parent, style);
}

// The enemy body every kind shares. Built inactive, so the controller's creation step sees the
// whole object.
GameObject* BuildEnemy(World& world) {
  GameObject* go = world.CreateObject("Enemy");
  go->SetActive(false);
  go->tag = "Enemy";
  go->layer = engine::LayerMask::NameToLayer("Enemy");
  Point(world, *go, "Target", {0, 0.9f, 0});
  GameObject* head = Point(world, *go, "HeadPoint", {0, 1.9f, 0});
  GameObject* left = Point(world, *go, "AttackPointLeft", {-0.6f, 0.8f, 0});
  GameObject* right = Point(world, *go, "AttackPointRight", {0.6f, 0.8f, 0});
  Dust(world, *go);
  auto* body = go->AddComponent<engine::Rigidbody2D>();
  // Keeps collisions from tipping the upright figure over.
  body->SetFreezeRotation(true);
  // Pushes from spells and the hero fade quickly; walking itself moves the transform.
  body->SetDrag(8);
  // With radius 0.32 and the centre raised by about 0.107, the circle spans from about -0.21 to
  // 0.43 in height. The object's position is then about 0.107 from the centre, well inside.
  auto* circle = go->AddComponent<engine::CircleCollider2D>();
  circle->SetRadius(0.32f);
  // Low on the body, around the feet: shots fly to a character's position, so the body must hold
  // that point well inside it (and still catch a tap just above it).
  circle->SetOffset({0, 0.32f / 3});
  // Without friction, bodies that touch slide past one another instead of catching.
  circle->SetFriction(0);
  CharacterRig::Parts parts = CharacterRig::Attach(*go);
  parts.renderer->sortingOrder = EnemyTemplates::CharacterSortingOrder;
  go->AddComponent<CharacterAudio>();

  // Added after the points, body and rig. The fields below are filled while the object is
  // inactive, so they are in place when the controller wakes.
  auto* mob = go->AddComponent<MobController>();
  mob->headPoint = head;
  // The order is left, then right; the two points mirror each other at 0.6 units from the middle.
  mob->attackPoint = {left, right};
  mob->healthPrefab = HeroTemplates::HealthBarPath;
  // Written as a literal, it has to stay equal to the path under which the hit spark is
  // registered.
  mob->hitParticlesPrefabs = {"Prefabs/Effects/HitSpark"};
  mob->lootPrefab = LootController::TemplatePath;
  mob->goldPrefab = GoldController::TemplatePath;
  mob->itemDatabase = ItemDatabase::Default();
  mob->resourceDatabase = ResourceDatabase::Default();
  // Read once: every enemy shares the authored boss tables.
  static const auto bossRows = [] {
    // Converts loaded rows into the controller's drop type. The values are given by position, so
    // their order must follow that type's fields.
    auto copy = [](const std::vector<ResourceRow>& rows) {
      std::vector<BossResourceDrop> out;
      for (const ResourceRow& r : rows)
        out.push_back({r.resourceData, r.canDrop, r.dropChance, r.minAmount, r.maxAmount, r.minLevel});
      return out;
    };
    return std::pair{copy(ResourceRows::Load("boss", ResourceDatabase::Default())),
                     copy(ResourceRows::Load("keyBoss", ResourceDatabase::Default()))};
  }();
  // Each enemy receives its own copy of the lists, so changing one enemy's drops leaves the shared
  // tables alone.
  mob->bossResourceDrops = bossRows.first;
  mob->keyBossResourceDrops = bossRows.second;
  mob->damageAmpIndicatorPrefab = EnemyTemplates::DamageAmpIndicator;
  mob->explosivePrefab = EnemyTemplates::DemonExplosion;
  go->SetActive(true);
  return go;
}

// One kind ready-made: the look, role, projectile and the middle of its speed range.
GameObject* BuildKind(World& world, const EnemyKind& kind) {
  // The body comes back already active, so everything below overrides values after the controller
  // was activated.
  GameObject* go = BuildEnemy(world);
  go->name = kind.name;
  auto* mob = go->GetComponent<MobController>();
  mob->isRanged = kind.isRanged();
  mob->isArcher = kind.role == EnemyRole::Archer;
  mob->isMage = kind.role == EnemyRole::Mage;
  mob->projectilePrefab = kind.projectile;
  // The midpoint stands in for a random pick: a range of 2 to 3 gives 2.5.
  mob->moveSpeed = (kind.minMoveSpeed + kind.maxMoveSpeed) / 2;
  // Ranged kinds attack from 5 units and notice at 8; melee kinds close to 1.5 and notice at 9.
  // Detection has to exceed the attack distance, or an enemy would not approach a target before
  // striking.
  mob->distanceAttack = kind.isRanged() ? 5.0f : 1.5f;
  mob->detectionRange = kind.isRanged() ? 8.0f : 9.0f;
  mob->SetMaxHP(MobSpawner::baseMobHealth, true);
  // The base values are read when the builder runs, not at registration. A base damage of 8 would
  // give 6.
  mob->damage = 0.75f * MobSpawner::baseMobDamage;
  // The look is chosen by kind name; a body without a builder component simply keeps its default
  // look.
  if (auto* builder = go->GetComponent<CharacterBuilder>()) builder->SetMob(kind.name);
  return go;
}

// An enemy shot: a kinematic body with a small trigger, so its contacts reach the projectile.
GameObject* BuildShot(World& world, const std::string& path, float radius) {
  // Removes the eight characters of "Effects/" from the picture name to get the object's name.
  GameObject* go = world.CreateObject(EffectArt::PictureOf(path).substr(8));
  go->SetActive(false);
  auto* body = go->AddComponent<engine::Rigidbody2D>();
  body->SetBodyType(engine::RigidbodyType2D::Kinematic);
  auto* trigger = go->AddComponent<engine::CircleCollider2D>();
  trigger->SetRadius(radius);
  trigger->SetIsTrigger(true);
  Picture(*go, EffectArt::PictureOf(path), kShotOrder, false);
  go->AddComponent<ProjectileController>();
  go->SetActive(true);
  return go;
}

// A one-shot burst: a strip that plays once removes itself after its last frame; a still or a
// looping picture goes after `life` seconds.
GameObject* BuildBurst(World& world, const std::string& path, float scale, Vector3 offset, float life) {
  const std::string name = EffectArt::PictureOf(path);
  GameObject* go = world.CreateObject(name.substr(8));
  go->SetActive(false);
  GameObject* picture = Point(world, *go, "Picture", offset);
  picture->transform().SetLocalScale({scale, scale, 1});
  auto* r = picture->AddComponent<engine::SpriteRenderer>();
  r->sprite = EffectArt::Get(name);
  r->sortingOrder = kBurstOrder;
  // A picture missing from the manifest counts as one frame, so it is treated as a still and still
  // gets its timed removal.
  const bool strip = EffectArt::FrameCount(name) > 1;
  if (strip) go->AddComponent<EffectAnimation>()->pictureName = name;
  go->SetActive(true);
  // Only a strip marked as not looping is left to end itself. The others would stay forever, so
  // they are destroyed by time: the soul after 1.5 seconds, the spawn effect after 1.
  if (!strip || EffectArt::Loops(name)) world.Destroy(go, life);
  return go;
}

// A mark that stays until its owner removes it (stars, amplification marker).
GameObject* BuildMark(World& world, const std::string& path, int order) {
  GameObject* go = world.CreateObject(EffectArt::PictureOf(path).substr(8));
  go->SetActive(false);
  Picture(*go, EffectArt::PictureOf(path), order, false);
  go->SetActive(true);
  return go;
}

}  // namespace

// Plain concatenation with no separator added. Registration uses the same function, so a lookup
// through it yields the same path.
std::string EnemyTemplates::KindPath(const std::string& kind) { return KindPathPrefix + kind; }

void EnemyTemplates::Register() {
  engine::Templates::Register(EnemyPath, BuildEnemy);
  // The boss starts as the same body as a plain enemy; no boss-specific values are set here.
  engine::Templates::Register(BossPath, BuildEnemy);
  // Each lambda captures its kind by value, so the builder does not depend on the database's list
  // staying in place. Kind names must differ, since the name alone separates their paths.
  for (const EnemyKind& kind : EnemyKindDatabase::All())
    engine::Templates::Register(KindPath(kind.name), [kind](World& world) { return BuildKind(world, kind); });
  engine::Templates::Register(Arrow, [](World& w) { return BuildShot(w, Arrow, 0.15f); });
  engine::Templates::Register(LightningProjectile, [](World& w) { return BuildShot(w, LightningProjectile, 0.2f); });
  engine::Templates::Register(LightningProjectile2, [](World& w) { return BuildShot(w, LightningProjectile2, 0.2f); });
  engine::Templates::Register(Stars, [](World& w) { return BuildMark(w, Stars, CharacterSortingOrder + 1); });
  engine::Templates::Register(DamageAmpIndicator,
                              [](World& w) { return BuildMark(w, DamageAmpIndicator, CharacterSortingOrder + 10); });
  engine::Templates::Register(Soul, [](World& w) { return BuildBurst(w, Soul, 1.0f, {0, 0.2f, -0.1f}, 1.5f); });
  engine::Templates::Register(SpawnEnemy, [](World& w) { return BuildBurst(w, SpawnEnemy, 1.0f, {0, 0.6f, 0}, 1.0f); });
  engine::Templates::Register(DemonExplosion,
                              [](World& w) { return BuildBurst(w, DemonExplosion, 2.0f, {0, 0, -0.1f}, 2.0f); });
  engine::Templates::Register(FieryShot, [](World& w) { return BuildShot(w, FieryShot, 0.2f); });
  HazardTemplates::Register();
  LootController::RegisterTemplate();
  GoldController::RegisterTemplate();
  CheckContent();
}

// Loads the character's animator controller and asks the mob controller whether its dying clip
// raises the death event. The local handle keeps the controller alive during the check, which
// receives only a raw pointer.
bool EnemyTemplates::CheckContent() {
  const std::string source = "animations/Character";
  auto controller = engine::AnimatorController::Load(source);
  return MobController::DyingClipRaisesDeath(controller.get(), source);
}

}  // namespace game
