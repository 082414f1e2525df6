/*
 * Builds a particle system on a new child object, configures it from fixed values and the caller's
 * style, and returns it stopped.
 */
#include "game/art/MoveDust.hpp"

#include "engine/render/ParticleSystemRenderer.hpp"
#include "game/art/EffectArt.hpp"

namespace game {

engine::ParticleSystem* AddMoveDust(engine::World& world, engine::GameObject& parent, const MoveDustStyle& style) {
  engine::GameObject* dust = world.CreateObject("MoveDust", &parent.transform());
  // Slightly off the parent's origin, and since the position is local the emitter moves with the
  // parent.
  dust->transform().SetLocalPosition({0, 0.05f, 0.05f});
  auto* ps = dust->AddComponent<engine::ParticleSystem>();
  ps->main.playOnAwake = false;
  ps->main.startLifetime = engine::MinMaxCurve(0.3f, 0.5f);
  ps->main.startSpeed = engine::MinMaxCurve(0.3f, 0.8f);
  ps->main.startSize = engine::MinMaxCurve(0.2f, 0.35f);
  ps->main.startColor = style.startColor;
  // Particles already emitted stay where they were born while the parent moves on, which leaves a
  // trail.
  ps->main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
  ps->main.maxParticles = style.maxParticles;
  ps->emission.rateOverTime = style.rateOverTime;
  ps->shape.shapeType = engine::ParticleSystemShapeType::Circle;
  ps->shape.radius = 0.2f;
  ps->colorOverLifetime.enabled = true;
  // White leaves the start colour's tint alone; only the alpha runs from 1 to 0.
  ps->colorOverLifetime.color = engine::MinMaxGradient(engine::Color{1, 1, 1, 1}, engine::Color{1, 1, 1, 0});
  ps->renderer()->sortingOrder = style.sortingOrder;
  // Without the picture the renderer keeps the sprite it already has.
  if (EffectArt::Has("Effects/MoveDust")) ps->renderer()->sprite = EffectArt::Get("Effects/MoveDust");
  ps->Stop();
  return ps;
}

}  // namespace game
