#pragma once
// The runner's road through the item windows, after its expedition runs: it opens the inventory
// with its button, equips a looted piece through the item panel (the hero's look changes), sells
// another, walks into the Shop, buys the cheapest offer it can afford and writes what it bought
// beside the save, so the restarted game can check it is sold out. Every step presses the
// windows' own controls.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"

namespace game {
class InventoryItemInstance;
}

namespace autoplay {

class HeadlessGame;

class ItemRoad {
 public:
  enum class Result { Busy, Done, Failed };
  static constexpr const char* kShopFile = "autoplay_shop.txt";

  explicit ItemRoad(HeadlessGame& game) : game_(game) {}
  // One hub frame. `walkTo` steers the hero towards a point; `stop` halts it.
  Result Think(std::optional<engine::Vector2> hero, const std::function<void(engine::Vector2)>& walkTo,
               const std::function<void()>& stop);
  const std::string& failure() const { return failure_; }

  // Wears an owned item through the window: the inventory button, the item's slot, the panel's
  // Equip, the close button. False (and the window closed) when a control was missing.
  static bool EquipThroughWindow(game::InventoryItemInstance* item, std::string* why = nullptr);
  // In the restarted game: the offer bought in the run shows as sold out. Prints its line.
  static bool CheckBoughtOfferAfterRestart(HeadlessGame& game, const std::filesystem::path& folder);

 private:
  enum class Step { Inventory, WalkToShop, Shop, Popup, Done };
  bool DoInventory();
  Result Fail(const std::string& why);

  HeadlessGame& game_;
  Step step_ = Step::Inventory;
  std::string failure_;
  float since_ = -1;
  std::string bought_;
};

}  // namespace autoplay
