#pragma once
// A chest on a battle level as the level generator and the hero see it: the generator marks the
// equipment chests and writes each chest's gold range; the hero opens a regular chest by walking
// into it, and it shows its open picture. What spills out (gold, resources, equipment, a potion)
// comes with the items subsystem; until then an opened chest gives nothing.
#include <cstdint>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/items/Items/ChestSpriteSet.hpp"

namespace game {

class ItemData;
class ResourceData;
class ResourceDatabase;

class ChestController : public engine::Component {
 public:
  // The chest template the level generator and the arena create chests from.
  static constexpr const char* TemplatePath = "Prefabs/ChestPrefab";
  // Registers TemplatePath: a trigger box, a sprite and the three generated chest looks.
  static void RegisterTemplate();

  engine::Ref<engine::GameObject> effectGlow;
  int minGoldAmount = 10;
  int maxGoldAmount = 100;
  bool containsEquipment = false;
  std::vector<ChestSpriteSet> chestSpriteSets;
  engine::SpritePtr currentOpenChestSprite;
  engine::SpritePtr currentClosedChestSprite;
  bool isArenaChest = false;
  bool isOpened = false;
  engine::Ref<engine::SpriteRenderer> spriteRenderer;

  // ---- the arena's reward chest: rewards pile up wave by wave and spill out when the run ends.
  // Pending gold saturates here so the vault can always take the payout.
  static constexpr int64_t MaxPendingGold = 2'000'000'000;
  // At most this many queued items; a full queue drops its lowest-level entry for a higher one.
  static constexpr size_t MaxPendingItems = 100;
  // Gold spills out in at most this many piles.
  static constexpr int MaxGoldPiles = 8;
  struct PendingItem {
    const ItemData* itemData = nullptr;
    int level = 1;
  };
  struct PendingResource {
    const ResourceData* resourceData = nullptr;
    int amount = 0;
  };
  int64_t pendingGold = 0;
  std::vector<PendingItem> pendingItems;
  std::vector<PendingResource> pendingResources;
  // Makes the resource pickups; without one resources stay pending (and are logged) on opening.
  const ResourceDatabase* resourceDatabase = nullptr;

  // Adds a positive amount to an arena chest's pending gold.
  void AccumulateGold(int64_t amount);
  // Queues an item unless it is missing or a consumable.
  void AccumulateReward(const ItemData* itemData, int level);
  // Adds to the pending entry of that resource or appends one; a missing resource is ignored.
  void AddResourceReward(const ResourceData* resourceData, int amount);
  // An arena chest not yet opened: with nothing pending only its sound plays; otherwise it shows
  // itself open and spills every pending reward as pickups around it.
  void OpenAccumulatedRewards();
  bool HasPendingRewards() const { return pendingGold > 0 || !pendingItems.empty() || !pendingResources.empty(); }

  // Ignored by the arena chest.
  void SetContainsEquipment(bool hasEquipment);
  bool ContainsEquipment() const { return containsEquipment; }
  bool IsArenaChest() const { return isArenaChest; }

  const engine::TypeInfo* Type() const override;

 protected:
  // Picks one of the looks at random and shows it closed.
  void Awake() override;
  // A regular chest opens once, when the hero walks in.
  void OnTriggerEnter2D(engine::Collider2D* other) override;

 private:
  void ShowOpen();
  // The n-th spill point around the chest.
  engine::Vector3 SpillPoint(int index) const;
};

}  // namespace game
