/*
 * Update moves the transform in two phases: a straight run along direction until
 * initialMovementDistance is covered, then a walk that takes a random heading at intervals and
 * turns back once outside maxRadius. Start settles the first heading and the origin from which
 * both phases measure. Apart from the movement, each trigger entry by an object tagged Enemy
 * applies the spell to it.
 */
#include "game/characters/Spells/WhirlwindSpell.hpp"

#include <cmath>

#include "engine/core/Random.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "game/characters/BaseCharacterController.hpp"

namespace game {

namespace {

// The facing sign of the player object: -1 while it faces left.
float PlayerFacingSign(engine::GameObject* player) {
  if (!player) return 1;
  if (auto* character = player->GetComponent<BaseCharacterController>()) return character->IsFacingLeft() ? -1.0f : 1.0f;
  return player->transform().localScale().x < 0 ? -1.0f : 1.0f;
}

}  // namespace

void WhirlwindSpell::Start() {
  engine::Rigidbody2D* body = GetComponent<engine::Rigidbody2D>();
  if (!body) {
    body = gameObject().AddComponent<engine::Rigidbody2D>();
    body->SetGravityScale(0);
    body->SetFreezeRotation(true);
  }
  rb = body;
  // A direction set before Start is kept as given. Update does not normalize it, so its length
  // scales the speed.
  if (direction.SqrLength() < 1e-10f) direction = {PlayerFacingSign(world().FindWithTag("Player")), 0};
  transform().SetParent(nullptr, true);
  initialPosition = transform().position();
  ScheduleOwnRemoval();
}

float WhirlwindSpell::DistanceFromStart() const {
  engine::Vector3 p = transform().position();
  return engine::Vector2::Distance({p.x, p.y}, {initialPosition.x, initialPosition.y});
}

void WhirlwindSpell::Update() {
  const float dt = world().time().deltaTime;
  if (!initialMovementDone) {
    transform().SetPosition(transform().position() + engine::Vector3{direction.x, direction.y, 0} * (moveSpeed * dt));
    if (DistanceFromStart() >= initialMovementDistance) initialMovementDone = true;
    return;
  }
  // The timer starts at 0 by default, so the first wandering frame already picks a random heading.
  directionChangeTimer -= dt;
  if (directionChangeTimer <= 0) {
    const float angle = static_cast<float>(engine::Random::WholeAngle()) * engine::kDeg2Rad;
    direction = {std::cos(angle), std::sin(angle)};
    directionChangeTimer = directionChangeInterval;
  }
  transform().SetPosition(transform().position() + engine::Vector3{direction.x, direction.y, 0} * (moveSpeed * dt));
  if (DistanceFromStart() > maxRadius) {
    // The way back holds until the timer runs out. The next random heading may lead outward again,
    // and this test then turns it round once more.
    engine::Vector3 p = transform().position();
    engine::Vector2 back{initialPosition.x - p.x, initialPosition.y - p.y};
    direction = back.SqrLength() > 0 ? back.Normalized() : engine::Vector2{0, 0};
  }
}

void WhirlwindSpell::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!other || !other->gameObject().CompareTag("Enemy")) return;
  ApplySpellEffect(&other->gameObject());
}

}  // namespace game
