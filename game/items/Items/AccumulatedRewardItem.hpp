#pragma once
// One item waiting in the arena's reward chest, with its item level.
namespace game {

class ItemData;

struct AccumulatedRewardItem {
  const ItemData* itemData = nullptr;
  int level = 1;
};

}  // namespace game
