#pragma once
// One configured crafting-resource reward of the arena, tried once per cleared wave.
namespace game {

class ResourceData;

struct ResourceDropSettings {
  const ResourceData* resourceData = nullptr;
  float dropChance = 0.3f;
  int minAmount = 1;
  int maxAmount = 3;
  bool bossWaveOnly = false;
  int minWaveRequired = 0;
};

}  // namespace game
