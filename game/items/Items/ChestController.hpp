#pragma once
// A chest on a battle level. A regular chest opens once when the hero walks into it and rolls its
// own loot in four stages, one piece after another: gold, resources, one piece of equipment, one
// health potion. The arena's reward chest never opens by contact: the arena pours each cleared
// wave's reward into it and opens it once when the run ends, spilling everything at the same time.
// Everything comes out as ground pickups thrown along a short flight; the hero collects them.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/render/AnimationCurve.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/items/Data/Rarity.hpp"
#include "game/items/Items/AccumulatedResourceReward.hpp"
#include "game/items/Items/AccumulatedRewardItem.hpp"
#include "game/items/Items/ChestSpriteSet.hpp"
#include "game/items/Items/PossibleResourceDrop.hpp"

namespace game {

class ItemData;
class ItemDatabase;
class ResourceDatabase;

class ChestController : public engine::Component {
 public:
  // The chest template the level generator and the arena create chests from.
  static constexpr const char* TemplatePath = "Prefabs/ChestPrefab";
  // Registers TemplatePath: a trigger box, a glow, the three generated looks, the flight curve and
  // the pickup templates. The registries and the resource rows are the caller's: the content layer
  // fills them in after creating a chest (see BattleLevelSetup).
  static void RegisterTemplate();

  engine::Ref<engine::GameObject> effectGlow;
  std::string lootPrefab;
  const ItemDatabase* itemDatabase = nullptr;
  int minLootLevel = 1;
  int maxLootLevel = 3;
  float equipmentDropChance = 0.5f;
  float commonChance = 0.6f;
  float uncommonChance = 0.3f;
  float rareChance = 0.08f;
  // Kept for authors; the roll gives Legendary whatever the other three leave.
  float legendaryChance = 0.02f;
  bool canDropGold = true;
  float goldDropChance = 0.4f;
  int minGoldAmount = 10;
  int maxGoldAmount = 100;
  std::string goldPrefab;
  bool containsEquipment = false;
  std::vector<ChestSpriteSet> chestSpriteSets;
  engine::SpritePtr currentOpenChestSprite;
  engine::SpritePtr currentClosedChestSprite;
  float flyDistance = 1.5f;
  float flyDuration = 0.5f;
  // Normalised flight time to the fraction of the way travelled.
  engine::AnimationCurve trajectoryCurve{{0, 0}, {1, 1}};
  bool isArenaChest = false;
  std::vector<AccumulatedRewardItem> accumulatedRewards;
  int64_t accumulatedGold = 0;
  std::vector<AccumulatedResourceReward> accumulatedResources;
  bool isOpened = false;
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  float potionDropChance = 0.3f;
  float smallPotionChance = 0.6f;
  float mediumPotionChance = 0.3f;
  // Kept for authors; the roll gives the large potion whatever the other two leave.
  float largePotionChance = 0.1f;
  std::string smallPotionID = "HealthPotion_Small";
  std::string mediumPotionID = "HealthPotion_Medium";
  std::string largePotionID = "HealthPotion_Large";
  const ResourceDatabase* resourceDatabase = nullptr;
  std::vector<PossibleResourceDrop> possibleResources;

  // ---- caps over long arena runs
  // Pending gold saturates here so the vault can always take the payout in one coin.
  static constexpr int64_t MaxPendingGold = 2'000'000'000;
  // At most this many queued items; a full queue swaps its lowest-level entry for a higher one.
  static constexpr size_t MaxPendingItems = 100;

  // Appends an item for the arena chest; ignored for a missing item, a regular chest or a consumable.
  void AccumulateReward(const ItemData* itemData, int level);
  // Adds a positive amount to an arena chest's pending gold.
  void AccumulateGold(int64_t amount);
  // Adds to the pending entry of that resource or appends one; a missing resource is ignored.
  void AddResourceReward(const ResourceData* resource, int amount);
  // Opens a closed arena chest and spills what it gathered.
  void OpenAccumulatedRewards();
  // Ignored by the arena chest.
  void SetContainsEquipment(bool hasEquipment);
  bool ContainsEquipment() const { return containsEquipment; }
  bool IsArenaChest() const { return isArenaChest; }
  bool HasPendingRewards() const {
    return accumulatedGold > 0 || !accumulatedRewards.empty() || !accumulatedResources.empty();
  }
  // The gold roll: 0, or a whole number in [minGoldAmount, maxGoldAmount].
  int CalculateGoldAmount();
  // The equipment roll's rarity for a draw r in [0, 1].
  Rarity RarityForDraw(float r) const;
  // The potion id for a size draw s in [0, 1].
  const std::string& PotionIdForDraw(float s) const;
  // Items of the arena spill that have not come out yet.
  const std::deque<AccumulatedRewardItem>& itemsStillToSpill() const { return spilling_; }

  const engine::TypeInfo* Type() const override;

 protected:
  // Picks one of the looks at random and shows it closed.
  void Awake() override;
  // The level range from the effective level.
  void Start() override;
  // A regular chest opens once, when the hero walks in.
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  // Items the arena chest had not spilled yet go straight to the inventory.
  void OnDestroy() override;

 private:
  engine::Routine SpawnLootRoutine();
  engine::Routine SpawnResourcesRoutine(engine::Vector3 centerPosition);
  engine::Routine SpawnGoldRoutine(int goldAmount, engine::Vector3 spawnPosition);
  engine::Routine SpawnItemRoutine(const ItemData* itemData, int itemLevel, engine::Vector3 spawnPosition);
  engine::Routine AnimateLootDrop(engine::Ref<engine::GameObject> lootObject, engine::Vector3 targetPosition);
  engine::Routine SpawnGoldVisuals(int goldAmount);
  engine::Routine SpawnResourceVisuals(std::vector<AccumulatedResourceReward> resources);
  engine::Routine SpawnItemVisuals();
  const ItemData* RollEquipment() const;
  engine::Vector3 LandingPoint(engine::Vector3 from, float radius) const;

  std::deque<AccumulatedRewardItem> spilling_;
};

}  // namespace game
