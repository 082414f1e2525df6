#pragma once
// The running dust under a character's feet: a stopped particle system on a child "MoveDust"
// that the movement plays while the character runs.
#include "engine/core/Math.hpp"
#include "engine/core/World.hpp"
#include "engine/render/ParticleSystem.hpp"

namespace game {

struct MoveDustStyle {
  engine::Color startColor{0.8f, 0.75f, 0.65f, 0.6f};
  int maxParticles = 20;
  float rateOverTime = 14.0f;
  int sortingOrder = 0;
};

engine::ParticleSystem* AddMoveDust(engine::World& world, engine::GameObject& parent, const MoveDustStyle& style);

}  // namespace game
