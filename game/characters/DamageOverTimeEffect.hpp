#pragma once
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"

namespace game {

// One damage-over-time effect on a character.
struct DamageOverTimeEffect {
  float DamagePerTick = 0;
  float TickInterval = 0.1f;  // seconds, always above 0
  double EndTime = 0;         // game time at which the effect ends
  // Identity under which effects refresh and are removed; compared by address, never read.
  const void* Source = nullptr;
  // The status visual above the head; owned by the effect and destroyed with it.
  engine::Ref<engine::GameObject> EffectInstance;
  double NextTickTime = 0;
  engine::Ref<engine::GameObject> DamageDealer;
};

}  // namespace game
