/*
 * Registers the factories for the allies' bodies, their health bar, the summon flash and the
 * mage's fireball, followed by the melee and ranged allies' own effect templates. The five bodies
 * come from one function template: its type parameter picks the behaviour and the id names the
 * look. Objects refer to each other's templates by path, so a body carries the path of its health
 * bar and not the bar itself. Bodies, flash and fireball are assembled inactive and switched on
 * once their components are set up.
 */
#include "game/content/AllyTemplates.hpp"

#include <string>

#include "engine/core/Templates.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/CircleCollider2D.hpp"
#include "engine/physics/LayerMask.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/UiSkin.hpp"
#include "game/allies/ArcherCalledMob.hpp"
#include "game/allies/HealerCalledMob.hpp"
#include "game/allies/MageCalledMob.hpp"
#include "game/allies/MeleeCalledMob.hpp"
#include "game/art/EffectAnimation.hpp"
#include "game/art/EffectArt.hpp"
#include "game/art/MoveDust.hpp"
#include "game/art/UiKit.hpp"
#include "game/characters/CharacterAudio.hpp"
#include "game/characters/CharacterRig.hpp"
#include "game/characters/ProjectileController.hpp"
#include "game/content/EffectTemplates.hpp"
#include "game/content/MeleeAllyEffectTemplates.hpp"
#include "game/content/RangedAllyTemplates.hpp"

namespace game {

namespace {
using engine::GameObject;
using engine::RectTransform;
using engine::Vector3;
using engine::World;

constexpr float kSkinScale = 0.5f;

// An empty child at a fixed local offset, which therefore moves with its parent.
GameObject* Point(World& world, GameObject& parent, const char* name, Vector3 local) {
  GameObject* go = world.CreateObject(name, &parent.transform());
  go->transform().SetLocalPosition(local);
  return go;
}

// One class body. The behaviour component is the class's, so the spawner finds it ready.
template <class Behaviour>
GameObject* BuildAlly(World& world, const std::string& id) {
  GameObject* go = world.CreateObject("Ally_" + id);
  // Inactive until the behaviour has its points and paths, so it does not start with empty fields.
  go->SetActive(false);
  go->tag = "Called";
  go->layer = engine::LayerMask::NameToLayer("Called");
  Point(world, *go, "Target", {0, 0.9f, 0});
  GameObject* head = Point(world, *go, "HeadPoint", {0, 1.8f, 0});
  GameObject* left = Point(world, *go, "attack_point_left", {-0.55f, 0.8f, 0});
  GameObject* right = Point(world, *go, "attack_point_Right", {0.55f, 0.8f, 0});
  MoveDustStyle dust;
  dust.startColor = engine::Color{0.75f, 0.8f, 0.7f, 0.55f};
  dust.maxParticles = 16;
  dust.rateOverTime = 10.0f;
  dust.sortingOrder = AllyTemplates::CharacterSortingOrder;
  AddMoveDust(world, *go, dust);
  // Walking writes the position; the dynamic body lets walls push an ally out, and its drag stops
  // what a push gave it.
  auto* body = go->AddComponent<engine::Rigidbody2D>();
  // Without this, an off-centre push would spin the body and tilt the picture with it.
  body->SetFreezeRotation(true);
  body->SetDrag(8);
  auto* circle = go->AddComponent<engine::CircleCollider2D>();
  // With the 0.1 offset the circle spans y from -0.2 to 0.4, so only the feet collide and the
  // upper body can overlap a wall.
  circle->SetRadius(0.3f);
  circle->SetOffset({0, 0.1f});
  // Zero friction lets an ally slide along a wall instead of sticking to it.
  circle->SetFriction(0);
  CharacterRig::Parts parts = CharacterRig::Attach(*go);
  parts.renderer->sortingOrder = AllyTemplates::CharacterSortingOrder;
  go->AddComponent<CharacterAudio>();
  auto* ally = go->AddComponent<Behaviour>();
  // Whatever type is passed as Behaviour must have these four members, or the template does not
  // compile. The attack points go in as left, then right.
  ally->headPoint = head;
  ally->attackPoint = {left, right};
  ally->healthPrefab = AllyTemplates::HealthBarPath;
  ally->hitParticlesPrefabs = {EffectTemplates::HitSpark};
  go->SetActive(true);
  // The one setup step that runs after activation; keep it behind SetActive.
  parts.builder->SetMob(id);
  return go;
}

// The ally bar: smaller than the hero's, with the green fill.
GameObject* BuildHealthBar(World& world) {
  RectTransform* root = UiKit::MakeHealthBar(world, "HPBarSummoned", {56, 12}, "UI/BarFillHealthAlly");
  GameObject& go = root->gameObject();
  // Switched on here, so the result does not depend on the state UiKit returns it in.
  go.SetActive(true);
  return &go;
}

// The summon flash: the strip plays once and removes itself.
GameObject* BuildSpawnAlly(World& world) {
  const std::string name = EffectArt::PictureOf(AllyTemplates::SpawnAllyPath);
  GameObject* go = world.CreateObject("SpawnAlly");
  go->SetActive(false);
  // The lift of 0.6 and the scale of 1.2 apply to the child alone, so the root stays exactly where
  // the flash is placed.
  GameObject* picture = Point(world, *go, "Picture", {0, 0.6f, 0});
  picture->transform().SetLocalScale({1.2f, 1.2f, 1});
  auto* r = picture->AddComponent<engine::SpriteRenderer>();
  r->sprite = EffectArt::Get(name);
  r->sortingOrder = 20;
  const bool strip = EffectArt::FrameCount(name) > 1;
  if (strip) go->AddComponent<EffectAnimation>()->pictureName = name;
  go->SetActive(true);
  // Only a one-shot strip reaches an end and removes itself. A single frame or a looping strip
  // would stay for good, so those are destroyed after 1 second.
  if (!strip || EffectArt::Loops(name)) world.Destroy(go, 1.0f);
  return go;
}

// The mage's fireball: a kinematic body with a small trigger, so its contacts reach the projectile.
GameObject* BuildFireBall(World& world) {
  const std::string name = EffectArt::PictureOf(AllyTemplates::FireBallPath);
  GameObject* go = world.CreateObject("FireBall");
  go->SetActive(false);
  auto* body = go->AddComponent<engine::Rigidbody2D>();
  body->SetBodyType(engine::RigidbodyType2D::Kinematic);
  auto* trigger = go->AddComponent<engine::CircleCollider2D>();
  trigger->SetRadius(0.25f);
  // A trigger reports the overlap without pushing what it touches.
  trigger->SetIsTrigger(true);
  auto* r = go->AddComponent<engine::SpriteRenderer>();
  r->sprite = EffectArt::Get(name);
  // Above the characters' order of 10 and below the summon flash at 20.
  r->sortingOrder = 14;
  if (EffectArt::FrameCount(name) > 1) go->AddComponent<EffectAnimation>()->pictureName = name;
  // No target, speed or damage is set here; those are left to whoever fires it.
  go->AddComponent<ProjectileController>();
  go->SetActive(true);
  return go;
}

}  // namespace

// AllyBattleContent::Build checks HealthBarPath to see whether this has run, so that path must
// stay among those registered here.
void AllyTemplates::Register() {
  engine::Templates::Register(std::string(ClassPathPrefix) + "Tank", [](World& w) {
    GameObject* go = BuildAlly<MeleeCalledMob>(w, "tank");
    // Tank and rogue share a behaviour, but only the tank gets the chain effect. It is set after
    // BuildAlly has activated the object, so start-up code cannot count on it.
    go->GetComponent<MeleeCalledMob>()->chainEffectPrefab = MeleeAllyEffectTemplates::TitanChain;
    return go;
  });
  engine::Templates::Register(std::string(ClassPathPrefix) + "Rogue", [](World& w) { return BuildAlly<MeleeCalledMob>(w, "rogue"); });
  engine::Templates::Register(std::string(ClassPathPrefix) + "Archer", [](World& w) { return BuildAlly<ArcherCalledMob>(w, "archer"); });
  engine::Templates::Register(std::string(ClassPathPrefix) + "Mage", [](World& w) { return BuildAlly<MageCalledMob>(w, "mage"); });
  engine::Templates::Register(std::string(ClassPathPrefix) + "Healer", [](World& w) { return BuildAlly<HealerCalledMob>(w, "healer"); });
  engine::Templates::Register(HealthBarPath, BuildHealthBar);
  engine::Templates::Register(SpawnAllyPath, BuildSpawnAlly);
  engine::Templates::Register(FireBallPath, BuildFireBall);
  MeleeAllyEffectTemplates::Register();
  RangedAllyTemplates::Register();
}

}  // namespace game
