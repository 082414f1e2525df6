#pragma once
// The hub's shop: a small stock drawn from the authored pool, replaced when 4 hours of UTC time
// have passed since the last draw (tested when the manager starts, at each hub load). Each offer
// sells once per stock. Dynamic equipment slots are resolved at the draw into one concrete piece.
// The stock, its resolved pieces, the purchases and the draw time live in five save keys.
#include <cstdint>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/StaticState.hpp"
#include "game/core/Utils/FirstInstance.hpp"
#include "game/items/Shop/ShopItemData.hpp"

namespace game {

class InventoryItemInstance;

class ShopManager : public engine::Component {
 public:
  static constexpr const char* LastRefreshKey = "ShopLastRefreshTime";
  static constexpr const char* CurrentStockKey = "ShopCurrentStockIDs";
  static constexpr const char* PurchasedStockKey = "ShopPurchasedStockIDs";
  static constexpr const char* PurchasedDynamicKey = "ShopPurchasedDynamicItemInstanceIDs";
  static constexpr const char* ResolvedItemsKey = "ShopResolvedDynamicItems";
  static constexpr int MaxOfferedLevel = 999;

  struct RarityPriceMultiplier {
    Rarity rarity;
    float multiplier;
  };

  static ShopManager* Instance() { return instance_.Get(); }
  static void Reset() { instance_.Reset(); }
  static inline const engine::StaticState resetsWith_{&Reset};

  std::vector<std::shared_ptr<ShopItemData>> availableItemsPool;
  std::map<std::string, const ShopItemData*> availableItemsMap;
  int numberOfItemsInShop = 3;
  float refreshIntervalHours = 4;
  const ItemDatabase* itemDatabase = nullptr;
  int minLevelOffset = -2;
  int maxLevelOffset = 3;
  float basePricePerLevelMultiplier = 0.15f;
  std::vector<RarityPriceMultiplier> rarityPriceMultipliers{
      {Rarity::Common, 1}, {Rarity::Uncommon, 1.75f}, {Rarity::Rare, 3}, {Rarity::Legendary, 5}};
  std::vector<const ShopItemData*> currentShopStock;
  std::map<std::string, ResolvedShopEntry> currentResolvedItems;
  std::vector<std::string> purchasedInCurrentStockIDs;
  std::vector<std::string> purchasedDynamicItemInstanceIDs;
  int64_t lastRefreshTimeUnix = 0;
  bool isShopLogicInitialized = false;
  // Seconds of waiting after the save store is ready, before the state is loaded.
  float startDelaySeconds = 1.5f;

  engine::Event<> OnShopStockRefreshed;
  engine::Event<InventoryItemInstance*> OnItemPurchased;

  float RefreshIntervalSeconds() const { return refreshIntervalHours * 3600.0f; }

  bool TryPurchaseItem(const std::string& placeholderShopItemID);
  std::vector<const ShopItemData*> GetCurrentShopItemsSO() const { return currentShopStock; }
  const ResolvedShopEntry* GetResolvedShopEntry(const std::string& placeholderShopItemID) const;
  bool IsItemSoldOut(const ShopItemData* shopItem) const;
  bool IsDynamicItemPurchased(const std::string& instanceID) const;
  float GetTimeUntilNextRefresh() const;

  void RefreshShopStock();
  std::optional<ResolvedShopEntry> GenerateResolvedShopEntry(const ShopItemData& placeholder, int minOffset,
                                                              int maxOffset) const;
  int CalculateDynamicItemPrice(const ItemData& baseItem, int itemLevel, Rarity rarity) const;
  void SaveShopState();
  // Reads the five keys (what the start-up does before testing the stock).
  void LoadShopState();
  // The whole start-up after the wait: load, keep or draw, initialised.
  void InitializeShopLogic();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override { instance_.Release(*this); }

 private:
  engine::Routine StartUp();
  const ShopItemData* FindInStock(const std::string& id) const;
  void MarkAndFinish(const ShopItemData& offer, InventoryItemInstance* created);

  static inline FirstInstance<ShopManager> instance_;
  std::map<Rarity, float> rarityMultipliersMap_;
  // Saved stock pieces or resolved slots that could not be restored at the latest load.
  bool restoredEntriesLost_ = false;
};

}  // namespace game
