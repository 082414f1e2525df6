#pragma once

namespace game {

// How a character's scale punches when it is hit.
enum class HitScaleEffectType { Uniform = 0, NonUniform = 1 };

}  // namespace game
