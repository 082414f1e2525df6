#pragma once
// A rift key definition. Its level and affixes live on each owned copy; these are authored only.
#include <vector>

#include "game/items/Data/ItemData.hpp"
#include "game/items/Items/NegativeKeyAffix.hpp"
#include "game/items/Items/PositiveKeyAffix.hpp"

namespace game {

class KeyItemData : public ItemData {
 public:
  int keyLevel = 1;
  std::vector<PositiveKeyAffix> positiveAffixes;
  std::vector<NegativeKeyAffix> negativeAffixes;

  void OnValidate() override;
};

}  // namespace game
