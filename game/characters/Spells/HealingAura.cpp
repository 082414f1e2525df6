/*
 * Draws a healing circle and heals the characters inside it at intervals. Start builds the disc
 * and both emitters from auraRadius and schedules the removal, so radius, colour and duration must
 * be set before it runs. Update then pulses the disc and counts up to the next HealTick, which
 * queries physics afresh each time and keeps no list between ticks.
 */
#include "game/characters/Spells/HealingAura.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Format.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/LayerMask.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/ParticleSystemRenderer.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/Texture.hpp"
#include "game/characters/BaseCharacterController.hpp"
#include "game/characters/FloatingTextPrefab.hpp"

namespace game {

namespace {

using engine::Color;
using engine::GradientAlphaKey;
using engine::GradientColorKey;

// Characters close to full are skipped: with maxHP 200, healing happens only below 198.
constexpr float kHealThreshold = 0.99f;
// About one heal in five shows its number, which keeps the screen from filling with text.
constexpr float kHealNumberChance = 0.2f;

engine::ParticleSystem* Emitter(engine::World& world, engine::Transform& parent, const char* name, int order) {
  engine::GameObject* go = world.CreateObject(name, &parent);
  auto* ps = go->AddComponent<engine::ParticleSystem>();
  ps->main.loop = true;
  ps->shape.shapeType = engine::ParticleSystemShapeType::Circle;
  if (engine::ParticleSystemRenderer* r = ps->renderer()) r->sortingOrder = order;
  return ps;
}

}  // namespace

// Radius 3 gives 192 pixels; radius 0.5 would give 32 and is raised to 64.
int HealingAura::DiscSize(float radius) {
  return std::max(64, static_cast<int>(std::nearbyint(2.0f * radius * 32.0f)));
}

void HealingAura::Start() {
  BuildVisuals();
  ScheduleOwnRemoval();
}

void HealingAura::BuildVisuals() {
  engine::World& w = world();
  engine::GameObject* visual = w.CreateObject("AuraVisual", &transform());
  visual->transform().SetLocalPosition({0, 0, 0});
  const int size = DiscSize(auraRadius);
  auto texture = std::make_shared<engine::Texture>(size, size, "HealingAuraDisc");
  const float half = size * 0.5f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Measured from the pixel's centre, hence the 0.5, so the disc is symmetric: at size 192 the
      // middle falls between pixels 95 and 96.
      const float d = std::hypot(x + 0.5f - half, y + 0.5f - half);
      // The falloff lives in the texture, the aura's own alpha in the tint (which pulses).
      Color c = auraColor;
      // Opacity falls in a straight line from the centre to the rim, so halfway out it is 0.5, and
      // the corners beyond the rim stay clear.
      c.a = d <= half ? 1 - d / half : 0;
      texture->SetPixel(x, y, c);
    }
  texture->Apply();
  // The disc spans the healing circle, so what the player sees is where the heal reaches.
  const float pixelsPerUnit = size / (2.0f * std::max(auraRadius, 0.01f));
  auto* disc = visual->AddComponent<engine::SpriteRenderer>();
  // At radius 3 the scale is 192 / 6 = 32 pixels per unit, so the sprite is 6 units wide. Small
  // radii keep their true width too, since the scale uses the raised texture size; the 0.01 floor
  // prevents a division by zero.
  disc->sprite = engine::Sprite::Whole(texture, {0.5f, 0.5f}, pixelsPerUnit, "HealingAuraDisc");
  disc->sortingOrder = DiscSortingOrder;
  // The tint stays white because the texture already holds the aura's colour; tinting with it
  // again would darken the disc.
  disc->color = Color{1, 1, 1, auraColor.a};
  disc_ = disc;
  auraVisual = visual;

  engine::ParticleSystem* heal = Emitter(w, transform(), "HealParticles", 5);
  heal->main.startSpeed = engine::MinMaxCurve(0.5f, 1.5f);
  heal->main.startSize = engine::MinMaxCurve(0.2f, 0.4f);
  heal->main.startLifetime = engine::MinMaxCurve(1.5f, 3.0f);
  heal->main.startColor = engine::MinMaxGradient(Color{0.3f, 0.9f, 0.3f, 0.8f}, Color{0.5f, 1, 0.5f, 0.9f});
  heal->emission.rateOverTime = 30.0f;
  heal->emission.rateOverTimeMultiplier = 1.5f;
  // The emitters sit slightly inside the circle: at radius 3 this one has a radius of 2.7 and the
  // sparkles 2.4.
  heal->shape.radius = 0.9f * auraRadius;
  heal->shape.radiusThickness = 0.2f;
  heal->velocityOverLifetime.enabled = true;
  heal->velocityOverLifetime.y = engine::MinMaxCurve(0.5f, 1.2f);
  heal->rotationOverLifetime.enabled = true;
  heal->rotationOverLifetime.z = engine::MinMaxCurve(-30.0f, 30.0f);
  heal->sizeOverLifetime.enabled = true;
  // Each particle starts at half size, swells to 1.2 in mid-life and shrinks away to nothing.
  heal->sizeOverLifetime.size = engine::MinMaxCurve(1.0f, engine::AnimationCurve{{0, 0.5f}, {0.5f, 1.2f}, {1, 0}});
  heal->colorOverLifetime.enabled = true;
  // The alpha keys fade a particle in over the first tenth of its life and out over the last
  // fifth, so none pops in or out.
  heal->colorOverLifetime.color = engine::MinMaxGradient(engine::Gradient(
      {GradientColorKey{{0.5f, 1, 0.5f, 1}, 0}, GradientColorKey{{0.7f, 1, 0.7f, 1}, 0.5f},
       GradientColorKey{{0.3f, 1, 0.3f, 1}, 1}},
      {GradientAlphaKey{0, 0}, GradientAlphaKey{1, 0.1f}, GradientAlphaKey{1, 0.8f}, GradientAlphaKey{0, 1}}));
  healParticles = heal;

  engine::ParticleSystem* sparkles = Emitter(w, transform(), "HealSparkles", 6);
  sparkles->main.startSpeed = engine::MinMaxCurve(1.0f, 3.0f);
  sparkles->main.startSize = engine::MinMaxCurve(0.05f, 0.15f);
  sparkles->main.startLifetime = engine::MinMaxCurve(0.5f, 1.5f);
  sparkles->main.startColor = engine::MinMaxGradient(Color{0.8f, 1, 0.8f, 1}, Color{0.6f, 1, 0.6f, 1});
  sparkles->emission.rateOverTime = 15.0f;
  sparkles->shape.radius = 0.8f * auraRadius;
  sparkles->shape.radiusThickness = 0;
  sparkles->forceOverLifetime.enabled = true;
  sparkles->forceOverLifetime.y = engine::MinMaxCurve(2.0f, 4.0f);
  sparkles->sizeOverLifetime.enabled = true;
  sparkles->sizeOverLifetime.size = engine::MinMaxCurve(1.0f, engine::AnimationCurve::Linear(0, 1, 1, 0));
}

void HealingAura::Update() {
  const float dt = world().time().deltaTime;
  age_ += dt;
  if (engine::GameObject* visual = auraVisual.Get()) {
    // The scale swings between 0.95 and 1.05 about every 4.2 s. Only the picture breathes; the
    // healing radius stays fixed.
    const float scale = 1 + 0.05f * std::sin(1.5f * age_);
    visual->transform().SetLocalScale({scale, scale, 1});
    // The alpha pulses on its own, faster rhythm, from 0.2 to 0.3 with the default colour. The
    // clamp matters for colours whose alpha lies near 0 or 1.
    if (engine::SpriteRenderer* disc = disc_.Get())
      disc->color = Color{1, 1, 1, std::clamp(auraColor.a + 0.05f * std::sin(2 * age_), 0.0f, 1.0f)};
  }
  healTickTimer += dt;
  // The timer restarts from zero, so a long frame yields one heal, not several to catch up. With
  // frames of 0.4 s and a 1 s interval, the tick falls at 1.2 s.
  if (healTickTimer >= healTickInterval) {
    HealTick();
    healTickTimer = 0;
  }
}

void HealingAura::HealTick() {
  engine::Vector3 p = transform().position();
  const int mask = engine::LayerMask::GetMask({"Player", "Called"});
  // Scaling by the interval keeps healRate a per-second figure: at rate 5, a 0.5 s interval heals
  // 2.5 per tick.
  const float amount = healRate * healTickInterval;
  std::vector<BaseCharacterController*> healed;
  for (engine::Collider2D* collider : engine::Physics2D::OverlapCircleAll({p.x, p.y}, auraRadius, mask)) {
    if (!collider) continue;
    engine::GameObject& go = collider->gameObject();
    // The layer alone is not enough: an object on either layer must also carry one of the two
    // tags.
    if (!go.CompareTag("Player") && !go.CompareTag("Called")) continue;
    auto* character = go.GetComponent<BaseCharacterController>();
    // One heal per character, however many colliders it has.
    if (!character || std::find(healed.begin(), healed.end(), character) != healed.end()) continue;
    if (character->hp >= kHealThreshold * character->maxHP) continue;
    healed.push_back(character);
    character->TakeHeal(amount, "Unknown");
    // The heal has already been applied at this point; the roll decides only whether its number
    // appears.
    if (engine::Random::Value() >= kHealNumberChance) continue;
    if (std::optional<FloatingTextPrefab> healText = FloatingTextPrefab::Load(FloatingTextPrefab::HealTextPath)) {
      // Without a head point the text rises from the object's own position.
      engine::Vector3 at = character->headPoint ? character->headPoint->transform().position() : go.transform().position();
      healText->Spawn(at + engine::Vector3{0, 0.5f, 0}, "+" + engine::FormatNumber(amount, "0"));
    }
  }
}

}  // namespace game
