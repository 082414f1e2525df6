/*
 * Offsets y by a sine of the time; at speed 2 a full bob takes about 3.14 s.
 */
#include "game/core/Utils/HoverEffect.hpp"

#include <cmath>

#include "engine/core/Time.hpp"

namespace game {

void HoverEffect::Update() {
  float offset = hoverHeight * std::sin(engine::Time::time() * hoverSpeed);
  transform().SetLocalPosition({startLocalPosition.x, startLocalPosition.y + offset, startLocalPosition.z});
}

}  // namespace game
