/*
 * Stores which layers collide as 32 rows of 32 bits, and resets the query switches. Changes to the
 * matrix raise a version number, which the physics module compares before each step to decide
 * whether existing contacts need refiltering.
 */
#include "engine/physics/Physics2DSettings.hpp"

#include <array>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/physics/LayerMask.hpp"

namespace engine {

namespace {

struct Matrix {
  // Bit j of row i equals bit i of row j; writers must change both.
  std::array<uint32_t, LayerMask::kLayerCount> rows;
  // The module's remembered version begins at 0, so its first step always refilters.
  uint64_t version = 1;
  Matrix() { rows.fill(0xFFFFFFFFu); }
};

Matrix& TheMatrix() {
  static Matrix m;
  return m;
}

bool ValidLayer(int layer, const char* what) {
  if (layer >= 0 && layer < LayerMask::kLayerCount) return true;
  Log::Error(std::string("Physics2DSettings::") + what + ": layer " + std::to_string(layer) + " is outside 0..31");
  return false;
}

}  // namespace

void Physics2DSettings::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (!ValidLayer(layerA, "IgnoreLayerCollision") || !ValidLayer(layerB, "IgnoreLayerCollision")) return;
  Matrix& m = TheMatrix();
  // For a layer paired with itself both references name the same row and bit, which still works.
  auto& ra = m.rows[static_cast<size_t>(layerA)];
  auto& rb = m.rows[static_cast<size_t>(layerB)];
  const uint32_t bitA = 1u << layerA, bitB = 1u << layerB;
  if (ignore) {
    ra &= ~bitB;
    rb &= ~bitA;
  } else {
    ra |= bitB;
    rb |= bitA;
  }
  ++m.version;
}

bool Physics2DSettings::GetIgnoreLayerCollision(int layerA, int layerB) {
  // Bad layers count as not ignored, without a log line.
  if (layerA < 0 || layerA >= LayerMask::kLayerCount || layerB < 0 || layerB >= LayerMask::kLayerCount) return false;
  return (TheMatrix().rows[static_cast<size_t>(layerA)] & (1u << layerB)) == 0;
}

uint32_t Physics2DSettings::GetLayerCollisionMask(int layer) {
  if (layer < 0 || layer >= LayerMask::kLayerCount) return 0;
  return TheMatrix().rows[static_cast<size_t>(layer)];
}

void Physics2DSettings::SetLayerCollisionMask(int layer, uint32_t mask) {
  if (!ValidLayer(layer, "SetLayerCollisionMask")) return;
  // Goes pair by pair so the other layers' rows follow: mask 1 for layer 3 leaves it colliding
  // with layer 0 only and clears bit 3 in rows 1 to 31.
  for (int other = 0; other < LayerMask::kLayerCount; ++other)
    IgnoreLayerCollision(layer, other, (mask & (1u << other)) == 0);
}

uint64_t Physics2DSettings::MatrixVersion() { return TheMatrix().version; }

void Physics2DSettings::Reset() {
  Matrix& m = TheMatrix();
  m.rows.fill(0xFFFFFFFFu);
  // Raised, not restarted, so the module cannot mistake the reset matrix for the one it last saw.
  ++m.version;
  queriesHitTriggers = true;
  queriesStartInColliders = true;
  autoSyncTransforms = true;
}

}  // namespace engine
