#pragma once
// One crafting resource a boss may drop, with its chance and amount range at level 1.

namespace game {

class ResourceData;

struct BossResourceDrop {
  const ResourceData* resourceData = nullptr;
  bool canDrop = true;
  float dropChance = 0.5f;  // per kill, capped at 1
  int minAmount = 5;
  int maxAmount = 15;
  // From 1 on, the entry drops only from that level on.
  int minLocationLevel = 0;
};

}  // namespace game
