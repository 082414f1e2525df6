#pragma once
// What the enemy hazards may hurt: the hero ("Player") and summoned allies ("Called"), never an
// enemy. Shared by the clouds, pools, patches and blasts.
#include <vector>

#include "engine/core/Math.hpp"

namespace engine {
class Collider2D;
class GameObject;
}  // namespace engine

namespace game {

class BaseCharacterController;

class HazardTargets {
 public:
  // The character behind a collider tagged "Player" or "Called" and not on the layer "Enemy";
  // none for anything else.
  static BaseCharacterController* TargetOf(const engine::Collider2D* collider);
  // Every living character on the layers "Player" or "Called" with a collider within `radius` of
  // `center`, each once however many of its colliders are inside; `except` is skipped.
  static std::vector<BaseCharacterController*> InCircle(engine::Vector2 center, float radius,
                                                        const engine::GameObject* except);
  // Hits every character InCircle finds once with `damage` from `dealer` (none is fine).
  static int StrikeCircle(engine::Vector2 center, float radius, float damage, engine::GameObject* dealer,
                          const engine::GameObject* except);
};

}  // namespace game
