#pragma once
// Project-wide 2D physics settings: which layers collide with which, and how queries behave.
#include <cstdint>

namespace engine {

class Physics2DSettings {
 public:
  // The collision matrix is symmetric; every pair collides until told otherwise. It filters contacts
  // (collisions and triggers), not queries: queries filter by the mask they are given.
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);
  // Bit i set when `layer` collides with layer i.
  static uint32_t GetLayerCollisionMask(int layer);
  static void SetLayerCollisionMask(int layer, uint32_t mask);
  // Bumped on every matrix change so the physics module knows to refilter existing contacts.
  static uint64_t MatrixVersion();

  // Queries (overlaps, raycasts, casts) also report trigger colliders.
  static inline bool queriesHitTriggers = true;
  // A ray or cast that starts inside a collider reports it at distance 0.
  static inline bool queriesStartInColliders = true;
  // Queries first pick up transforms moved by code since the last physics step.
  static inline bool autoSyncTransforms = true;

  static void Reset();
};

}  // namespace engine
