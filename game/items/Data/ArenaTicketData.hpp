#pragma once
// The arena ticket item definition; collected on contact like consumables.
#include "game/items/Data/ItemData.hpp"

namespace game {

class ArenaTicketData : public ItemData {};

}  // namespace game
