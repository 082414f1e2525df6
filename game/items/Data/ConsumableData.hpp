#pragma once
// A consumable item definition (potions derive from it). Ground consumables are collected on
// contact, so the pickup prompt never offers them.
#include "game/items/Data/ItemData.hpp"

namespace game {

class ConsumableData : public ItemData {};

}  // namespace game
