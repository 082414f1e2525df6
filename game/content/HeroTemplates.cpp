#include "game/content/HeroTemplates.hpp"

#include <string>

#include "engine/core/Templates.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/CircleCollider2D.hpp"
#include "engine/physics/LayerMask.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/ParticleSystemRenderer.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiSkin.hpp"
#include "game/art/UiKit.hpp"
#include "game/characters/CharacterAudio.hpp"
#include "game/characters/CharacterRig.hpp"
#include "game/characters/Player/CharacterControls.hpp"
#include "game/characters/Player/CharacterMovement.hpp"
#include "game/characters/Player/InputHandler.hpp"
#include "game/content/AbilityEffectTemplates.hpp"
#include "game/content/BowFrostTemplates.hpp"
#include "game/art/EffectArt.hpp"
#include "game/content/MeteorTrapBallistaTemplates.hpp"
#include "game/art/MoveDust.hpp"
#include "game/content/EffectTemplates.hpp"
#include "game/content/HeroAbilityList.hpp"
#include "game/content/SpellTemplates.hpp"
#include "game/content/TrainingDummy.hpp"

namespace game {

namespace {
using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;
using engine::World;

// Skin pictures at two canvas units per picture pixel, as the HUD draws them.
constexpr float kSkinScale = 0.5f;

GameObject* Point(World& world, GameObject& parent, const char* name, Vector3 local) {
  GameObject* go = world.CreateObject(name, &parent.transform());
  go->transform().SetLocalPosition(local);
  return go;
}

void Dust(World& world, GameObject& parent) {
  MoveDustStyle style;
  style.startColor = engine::Color{0.8f, 0.75f, 0.65f, 0.6f};
  style.maxParticles = 20;
  style.rateOverTime = 14.0f;
  style.sortingOrder = HeroTemplates::CharacterSortingOrder;
  AddMoveDust(world, parent, style);
}

// What every fighting character of these templates shares: the layered body, the centre, head
// and attack points, a dynamic body with a small circle at the feet.
CharacterRig::Parts Body(World& world, GameObject& go, float colliderRadius, bool dynamic) {
  Point(world, go, "Target", {0, 0.9f, 0});
  Point(world, go, "HeadPoint", {0, 1.9f, 0});
  Point(world, go, "AttackPointLeft", {-0.6f, 0.8f, 0});
  Point(world, go, "AttackPointRight", {0.6f, 0.8f, 0});
  Dust(world, go);
  auto* body = go.AddComponent<engine::Rigidbody2D>();
  body->SetFreezeRotation(true);
  if (!dynamic) body->SetBodyType(engine::RigidbodyType2D::Static);
  auto* circle = go.AddComponent<engine::CircleCollider2D>();
  circle->SetRadius(colliderRadius);
  // Low on the body, around the feet: shots fly to a character's position, so the body must hold
  // that point well inside it (and still catch a tap just above it).
  circle->SetOffset({0, colliderRadius / 3});
  circle->SetFriction(0);
  CharacterRig::Parts parts = CharacterRig::Attach(go);
  parts.renderer->sortingOrder = HeroTemplates::CharacterSortingOrder;
  return parts;
}

void Authored(GameObject& go, BaseCharacterController& c) {
  c.headPoint = &go.transform().Find("HeadPoint")->gameObject();
  c.attackPoint = {&go.transform().Find("AttackPointLeft")->gameObject(),
                   &go.transform().Find("AttackPointRight")->gameObject()};
  c.healthPrefab = HeroTemplates::HealthBarPath;
  c.hitParticlesPrefabs = {EffectTemplates::HitSpark};
}

GameObject* BuildHero(World& world) {
  GameObject* go = world.CreateObject("Hero");
  go->SetActive(false);
  go->tag = "Player";
  go->layer = engine::LayerMask::NameToLayer("Player");
  CharacterRig::Parts parts = Body(world, *go, 0.3f, true);
  parts.builder->Hair = "Hair1";

  auto* hero = go->AddComponent<CharacterControls>();
  Authored(*go, *hero);
  hero->enemyLayerMask = engine::LayerMask::GetMask({"Enemy"});
  hero->groundLayerMask = engine::LayerMask::GetMask({"Obstacles", "WaterTiles", "Objects_Collider"});
  hero->targetMarkerPrefab = EffectTemplates::TargetLock;
  hero->availableAbilities = HeroAbilityList::Load();
  go->AddComponent<CharacterMovement>();
  go->AddComponent<InputHandler>();
  go->AddComponent<CharacterAudio>();
  go->SetActive(true);
  return go;
}

GameObject* BuildDummy(World& world) {
  GameObject* go = world.CreateObject("TrainingDummy");
  go->SetActive(false);
  go->tag = "Enemy";
  go->layer = engine::LayerMask::NameToLayer("Enemy");
  CharacterRig::Parts parts = Body(world, *go, 0.35f, false);
  auto* dummy = go->AddComponent<TrainingDummy>();
  Authored(*go, *dummy);
  dummy->maxHP = 60;
  dummy->attackDamage = 6;
  go->SetActive(true);
  parts.builder->SetMob("Skeleton");
  // Dummies face the arena's centre, to the left of where they stand.
  parts.renderer->flipX = true;
  return go;
}

// A small bar under the screen canvas: frame, red fill, and the number text the hero shows.
GameObject* BuildHealthBar(World& world) {
  RectTransform* root = UiKit::MakeHealthBar(world, "HealthBar", {76, 16}, "UI/BarFillHealth");
  GameObject& go = root->gameObject();

  // The hero's numbers sit inside the bar, where the dark frame keeps them readable on any ground.
  RectTransform* label = RectTransform::Create(world, "Text", &go.transform());
  label->Stretch();
  label->anchoredPosition = {0, 1};
  auto* text = label->gameObject().AddComponent<engine::Text>();
  text->fontSize = 12;
  text->alignment = engine::TextAnchor::MiddleCenter;
  text->horizontalOverflow = engine::Text::HorizontalOverflow::Overflow;
  text->verticalOverflow = engine::Text::VerticalOverflow::Overflow;
  text->raycastTarget = false;
  go.SetActive(true);
  return &go;
}

}  // namespace

void HeroTemplates::Register() {
  engine::Templates::Register(HeroPath, BuildHero);
  engine::Templates::Register(TrainingDummyPath, BuildDummy);
  engine::Templates::Register(HealthBarPath, BuildHealthBar);
  EffectTemplates::Register();
  AbilityEffectTemplates::Register();
  BowFrostTemplates::Register();
  SpellTemplates::Register();
  MeteorTrapBallistaTemplates::Register();
}

GameObject* HeroTemplates::SpawnHero(World& world, Vector3 position) {
  return world.Instantiate(HeroPath, {position.x, position.y, position.y * 0.01f}, 0);
}

GameObject* HeroTemplates::SpawnTrainingDummy(World& world, Vector3 position) {
  return world.Instantiate(TrainingDummyPath, {position.x, position.y, position.y * 0.01f}, 0);
}

}  // namespace game
