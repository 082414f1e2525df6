/*
 * Picks the characters a hazard may hurt and deals area hits to them. TargetOf judges a single
 * collider by tag and layer, while InCircle searches by layer mask alone; StrikeCircle builds on
 * InCircle.
 */
#include "game/enemies/HazardTargets.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/LayerMask.hpp"
#include "engine/physics/Physics2D.hpp"
#include "game/characters/BaseCharacterController.hpp"

namespace game {

// Dead characters are returned too, so callers check IsDead themselves. The result is also null
// when the tagged object has no character component.
BaseCharacterController* HazardTargets::TargetOf(const engine::Collider2D* collider) {
  if (!collider) return nullptr;
  const engine::GameObject& go = collider->gameObject();
  if (go.layer == engine::LayerMask::NameToLayer("Enemy")) return nullptr;
  if (go.tag != "Player" && go.tag != "Called") return nullptr;
  return go.GetComponent<BaseCharacterController>();
}

std::vector<BaseCharacterController*> HazardTargets::InCircle(engine::Vector2 center, float radius,
                                                              const engine::GameObject* except) {
  std::vector<BaseCharacterController*> found;
  const int mask = engine::LayerMask::GetMask({"Player", "Called"});
  for (engine::Collider2D* collider : engine::Physics2D::OverlapCircleAll(center, radius, mask)) {
    // The exception is matched against the collider's own object, not its parents.
    if (!collider || &collider->gameObject() == except) continue;
    auto* character = collider->gameObject().GetComponent<BaseCharacterController>();
    if (!character || character->IsDead()) continue;
    // A character with several colliders in the circle is still one target.
    if (std::find(found.begin(), found.end(), character) == found.end()) found.push_back(character);
  }
  return found;
}

int HazardTargets::StrikeCircle(engine::Vector2 center, float radius, float damage, engine::GameObject* dealer,
                                const engine::GameObject* except) {
  // Handles, because a hit may kill a character and its death may remove others.
  std::vector<engine::Ref<BaseCharacterController>> targets;
  for (BaseCharacterController* c : InCircle(center, radius, except)) targets.emplace_back(c);
  // The dealer is held the same way, since a hit may remove it before the next one.
  engine::Ref<engine::GameObject> source(dealer);
  int hits = 0;
  for (auto& target : targets) {
    // Checked again because an earlier hit may have changed things: if three were found and the
    // first one's death removes the second, two hits are counted.
    if (!target || target->IsDead()) continue;
    target->TakeDamage(damage, source.Get(), false);
    ++hits;
  }
  return hits;
}

}  // namespace game
