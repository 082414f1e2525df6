/*
 * Places the camera at the target's position plus an offset, at once when forced and smoothly in
 * LateUpdate.
 */
#include "game/characters/Player/CameraFollow.hpp"

#include "engine/core/World.hpp"

namespace game {

using namespace engine;

void CameraFollow::Start() { ForcePositionUpdate(); }

void CameraFollow::ForcePositionUpdate() {
  if (!target) target = world().FindWithTag("Player");
  GameObject* t = target.Get();
  // Must run before the camera moves, while its own position still tells the wanted distance.
  if (offset.SqrLength() < 1e-10f && t) offset = transform().position() - t->transform().position();
  if (!t) return;
  transform().SetPosition(t->transform().position() + offset);
  // Drops the smoothing speed left from before the snap, so the follow restarts from rest.
  velocity = {};
}

void CameraFollow::LateUpdate() {
  GameObject* t = target.Get();
  if (!t) return;
  const Vector3 wanted = t->transform().position() + offset;
  transform().SetPosition(math::SmoothDamp(transform().position(), wanted, velocity, smoothSpeed, world().time().deltaTime));
}

}  // namespace game
