#include "game/content/MeleeAllyEffectTemplates.hpp"

#include <string>

#include "engine/core/Templates.hpp"
#include "engine/core/World.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/ParticleSystemRenderer.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/allies/ChainEffect.hpp"
#include "game/art/EffectAnimation.hpp"
#include "game/art/EffectArt.hpp"

namespace game {

namespace {
using engine::GameObject;
using engine::Vector3;
using engine::World;
using Self = MeleeAllyEffectTemplates;

// Characters draw at order 10; these sit over them.
constexpr int kOverCharacters = 12;

GameObject* Picture(World& world, GameObject& parent, const std::string& picture, Vector3 local, float scale, int order,
                    bool destroyWhenDone) {
  GameObject* child = world.CreateObject("Picture", &parent.transform());
  child->transform().SetLocalPosition(local);
  child->transform().SetLocalScale({scale, scale, 1});
  auto* r = child->AddComponent<engine::SpriteRenderer>();
  r->sprite = EffectArt::Get(picture);
  r->sortingOrder = order;
  if (EffectArt::FrameCount(picture) > 1) {
    auto* animation = child->AddComponent<EffectAnimation>();
    animation->pictureName = picture;
    animation->destroyWhenDone = destroyWhenDone;
  }
  return child;
}

// Four blades whirling round the rogue's middle, as wide as the flurry's reach (1.65).
GameObject* BuildFlurry(World& world) {
  GameObject* go = world.CreateObject("Flurry");
  go->SetActive(false);
  GameObject* blades =
      Picture(world, *go, EffectArt::PictureOf(Self::Flurry), {0, 0.7f, -0.05f}, 1.65f, kOverCharacters, false);
  blades->GetComponent<engine::SpriteRenderer>()->color = engine::Color(1, 1, 1, 0.85f);
  go->SetActive(true);
  return go;
}

// Steel links from the tank to the enemy, over a thin dark line that keeps the chain readable.
GameObject* BuildTitanChain(World& world) {
  GameObject* go = world.CreateObject("TitanChain");
  go->SetActive(false);
  auto* line = go->AddComponent<engine::LineRenderer>();
  line->SetPositionCount(2);
  line->SetWidth(0.06f);
  line->SetColor(engine::Color(0.25f, 0.27f, 0.32f, 0.9f));
  line->sortingOrder = kOverCharacters - 1;
  auto* chain = go->AddComponent<ChainEffect>();
  chain->lineRenderer = line;
  chain->linkPicture = EffectArt::PictureOf(Self::TitanChain);
  chain->linkLength = 0.42f;
  chain->linkScale = 0.55f;
  chain->linkSortingOrder = kOverCharacters;
  go->SetActive(true);
  return go;
}

// Rising green crosses over a healed friend; the strip plays once and removes itself.
GameObject* BuildHealEffect(World& world) {
  GameObject* go = world.CreateObject("HealEffect");
  go->SetActive(false);
  Picture(world, *go, EffectArt::PictureOf(Self::HealEffect), {0, -0.6f, -0.05f}, 1.2f, kOverCharacters, true);
  go->SetActive(true);
  return go;
}

// A golden bubble round the protected character with sparks rising through it. The protection
// sets the particles' duration and removes the effect when it ends.
GameObject* BuildDivineShield(World& world) {
  GameObject* go = world.CreateObject("DivineShield");
  go->SetActive(false);
  engine::SpriteRenderer* bubble =
      Picture(world, *go, EffectArt::PictureOf(Self::DivineShield), {0, 0.9f, -0.05f}, 1.25f, kOverCharacters, false)
          ->GetComponent<engine::SpriteRenderer>();
  bubble->color = engine::Color(1, 1, 1, 0.85f);
  auto* sparks = go->AddComponent<engine::ParticleSystem>();
  sparks->main.startColor = engine::Color(1, 0.92f, 0.45f, 0.9f);
  sparks->main.startSize = 0.12f;
  sparks->main.startLifetime = 1.0f;
  sparks->main.startSpeed = 0.0f;
  sparks->main.maxParticles = 40;
  sparks->emission.rateOverTime = 14.0f;
  sparks->shape.shapeType = engine::ParticleSystemShapeType::Circle;
  sparks->shape.radius = 0.7f;
  sparks->shape.position = {0, 0.6f};
  sparks->velocityOverLifetime.enabled = true;
  sparks->velocityOverLifetime.y = engine::MinMaxCurve(0.6f, 1.2f);
  sparks->renderer()->sortingOrder = kOverCharacters + 1;
  go->SetActive(true);
  return go;
}

}  // namespace

void MeleeAllyEffectTemplates::Register() {
  engine::Templates::Register(Flurry, BuildFlurry);
  engine::Templates::Register(TitanChain, BuildTitanChain);
  engine::Templates::Register(HealEffect, BuildHealEffect);
  engine::Templates::Register(DivineShield, BuildDivineShield);
}

}  // namespace game
