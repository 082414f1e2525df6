#pragma once
// One row of a regular chest's resource table.
namespace game {

class ResourceData;

struct PossibleResourceDrop {
  const ResourceData* resourceData = nullptr;
  bool canDrop = true;
  float dropChance = 0.3f;
  // Before level scaling.
  int minAmount = 1;
  int maxAmount = 5;
  // The row drops only from this effective level on; 0 or less means any level.
  int minLocationLevel = 0;
};

}  // namespace game
