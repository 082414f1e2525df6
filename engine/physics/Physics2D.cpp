/*
 * Forwards static physics queries to the PhysicsModule of the current world. Each query goes
 * through Module(), which also attaches the module to that world, and gives an empty result when
 * there is none. The single-result forms run the full query and take its first entry, so they rely
 * on the order in which the module sorts its results.
 */
#include "engine/physics/Physics2D.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Physics2DSettings.hpp"
#include "engine/physics/PhysicsModule.hpp"

namespace engine {

namespace {
// Limits the missing-module warning to one until Reset, since queries may run many times a frame.
bool gWarnedNoModule = false;
}

PhysicsModule* Physics2D::Module() {
  World* world = World::Current();
  PhysicsModule* m = world ? world->GetModule<PhysicsModule>() : nullptr;
  if (!m) {
    if (!gWarnedNoModule)
      Log::Warning("Physics2D: the current world has no PhysicsModule; physics queries find nothing");
    gWarnedNoModule = true;
    return nullptr;
  }
  // The first call registers the bodies and colliders already enabled in the world, so queries
  // work before any physics step; later calls return at once.
  m->Attach(*world);
  return m;
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 center, float radius, int layerMask) {
  PhysicsModule* m = Module();
  return m ? m->OverlapCircleAll(center, radius, layerMask) : std::vector<Collider2D*>{};
}

Collider2D* Physics2D::OverlapCircle(Vector2 center, float radius, int layerMask) {
  auto all = OverlapCircleAll(center, radius, layerMask);
  // The list is sorted by creation order, so this is the oldest match, not the nearest.
  return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::OverlapBoxAll(Vector2 center, Vector2 size, float angle, int layerMask) {
  PhysicsModule* m = Module();
  return m ? m->OverlapBoxAll(center, size, angle, layerMask) : std::vector<Collider2D*>{};
}

Collider2D* Physics2D::OverlapBox(Vector2 center, Vector2 size, float angle, int layerMask) {
  auto all = OverlapBoxAll(center, size, angle, layerMask);
  return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, int layerMask) {
  PhysicsModule* m = Module();
  return m ? m->OverlapPointAll(point, layerMask) : std::vector<Collider2D*>{};
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) {
  auto all = OverlapPointAll(point, layerMask);
  return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::OverlapSphere(Vector3 center, float radius, int layerMask) {
  return OverlapCircleAll(center.xy(), radius, layerMask);
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
  auto all = RaycastAll(origin, direction, distance, layerMask);
  // Hits are sorted by distance, so the front is the nearest; on equal distances the collider
  // created first wins. A miss gives a default-made hit.
  return all.empty() ? RaycastHit2D{} : all.front();
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance, int layerMask) {
  PhysicsModule* m = Module();
  return m ? m->RaycastAll(origin, direction, distance, layerMask) : std::vector<RaycastHit2D>{};
}

RaycastHit2D Physics2D::CircleCast(Vector2 origin, float radius, Vector2 direction, float distance, int layerMask) {
  // Sorted like RaycastAll, so the front is the first collider the moving circle meets.
  auto all = CircleCastAll(origin, radius, direction, distance, layerMask);
  return all.empty() ? RaycastHit2D{} : all.front();
}

std::vector<RaycastHit2D> Physics2D::CircleCastAll(Vector2 origin, float radius, Vector2 direction, float distance,
                                                   int layerMask) {
  PhysicsModule* m = Module();
  return m ? m->CircleCastAll(origin, radius, direction, distance, layerMask) : std::vector<RaycastHit2D>{};
}

void Physics2D::SyncTransforms() {
  // Works whatever autoSyncTransforms says, so with that switched off this is how moved transforms
  // reach queries before the next step.
  if (PhysicsModule* m = Module()) m->SyncTransforms();
}

void Physics2D::Reset() { gWarnedNoModule = false; }

// Registered colliders and bodies are left alone; the module refilters their contacts at its next
// step because the settings reset raises the matrix version.
void Physics2D::ResetStatics() {
  Reset();
  LayerMask::Reset();
  Physics2DSettings::Reset();
}

}  // namespace engine
