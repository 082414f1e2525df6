#pragma once
// The runner's road through the hub's crafting, after its expedition runs: it walks to the Forge,
// crafts a common bow, wears it through the inventory and upgrades it to +1 on the Forge's Upgrade
// tab, brews a small potion at the Alchemist and drinks it through the inventory, crafts a key of
// the first tier with the Keys button, wears its sword again, walks onto the portal and opens a
// rift with the key through the mode window. The battle is the player's own; back in the hub the
// road reports. The arena road only crafts its bow. Every step presses the windows' own controls.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"

namespace game {
class InventoryItemInstance;
}

namespace autoplay {

class AutoPlayer;
class HeadlessGame;

class RiftRoad {
 public:
  enum class Result { Busy, RiftStarted, Done, Failed };
  enum class Plan { Rift, BowOnly };

  RiftRoad(HeadlessGame& game, Plan plan) : game_(game), plan_(plan) {}
  // Hands the road to the player: after its expedition runs (Rift) or before its arena run (BowOnly).
  void Install(AutoPlayer& player);
  // One hub frame. `walkTo` steers the hero towards a point; `stop` halts it.
  Result Think(std::optional<engine::Vector2> hero, const std::function<void(engine::Vector2)>& walkTo,
               const std::function<void()>& stop);
  const std::string& failure() const { return failure_; }
  // What the road did, one line per window ("forge: ...", "alchemist: ...", "keys: ...", "rift: ...").
  const std::vector<std::string>& lines() const { return lines_; }
  // The key level of the rift it opened (0 before).
  int riftLevel() const { return riftLevel_; }

 private:
  enum class Step {
    ToForge, Craft, CraftPopup, EquipBow, ToForgeAgain, Upgrade, ToAlchemist, Brew, BrewPopup, Drink, Keys,
    KeysPopup, Sword, ToPortal, ModeWindow, Started, Done
  };
  // Walks to the building until its control shows, then presses it; true once pressed.
  bool Visit(const char* building, engine::Vector2 hero, const std::function<void(engine::Vector2)>& walkTo,
             const std::function<void()>& stop);
  // Closes the new-item popup once its fade allows; true when it is gone.
  bool ClosePopup(float now);
  Result Fail(const std::string& why);
  void Say(const std::string& line);

  HeadlessGame& game_;
  Plan plan_;
  Step step_ = Step::ToForge;
  std::string failure_;
  std::vector<std::string> lines_;
  float since_ = -1;
  float stepSince_ = 0;
  std::string bowId_;
  std::string potionId_;
  int riftLevel_ = 0;
};

}  // namespace autoplay
