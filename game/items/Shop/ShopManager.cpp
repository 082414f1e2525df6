/*
 * Runs a shop whose stock is drawn at random from a pool, kept across sessions and replaced after
 * a set interval. Start waits for storage, then the saved stock is restored and either kept or
 * redrawn. Dynamic offers are resolved into concrete pieces when the stock is drawn, so look,
 * level and price stay fixed until the next draw. A purchase checks everything it can, takes the
 * gold, delivers the goods, marks the offer and saves. Stock, resolved pieces and purchase marks
 * belong together: a refresh clears and replaces them as one.
 */
#include "game/items/Shop/ShopManager.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Format.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/platform/Clock.hpp"
#include "game/characters/Player/CharacterControls.hpp"
#include "game/core/GPSLoader/VoziDAZ.hpp"
#include "game/core/Managers/AudioManager.hpp"
#include "game/core/Vault.hpp"
#include "game/items/Data/ItemDatabase.hpp"
#include "game/items/Data/WeaponData.hpp"
#include "game/items/Inventory/InventoryItemInstance.hpp"
#include "game/items/Inventory/InventoryManager.hpp"
#include "game/items/ResourceManager.hpp"
#include "game/items/UI/ShopUIManager.hpp"
#include "game/quests/QuestTutorialSystem/QuestManager.hpp"
#include "game/quests/QuestTutorialSystem/TutorialManager.hpp"

namespace game {

using engine::Log;

namespace {

// A weapon's own category goes before its slot, so a bow in the Weapon slot reads "Bow"; a weapon
// with category None falls through to the slot name. Non-equipment gives an empty string, which
// removes the {Category} token from the name.
std::string CategoryName(const ItemData& item) {
  if (!item.IsEquipment()) return "";
  if (auto* weapon = dynamic_cast<const WeaponData*>(&item); weapon && weapon->category != WeaponCategory::None) {
    switch (weapon->category) {
      case WeaponCategory::Sword: return "Sword";
      case WeaponCategory::Bow: return "Bow";
      case WeaponCategory::Staff: return "Staff";
      case WeaponCategory::Shield: return "Shield";
      default: break;
    }
  }
  switch (item.equipSlot) {
    case EquipmentSlotType::Weapon: return "Weapon";
    case EquipmentSlotType::Shield: return "Shield";
    case EquipmentSlotType::Head: return "Helmet";
    case EquipmentSlotType::Chest: return "Chest";
    case EquipmentSlotType::Cape: return "Cape";
    case EquipmentSlotType::Back: return "Back";
    default: return "None";
  }
}

// The search resumes behind the inserted value, so a value that contains the token itself cannot
// make the loop run forever.
void ReplaceAll(std::string& text, const std::string& token, const std::string& value) {
  for (size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + value.size()))
    text.replace(at, token.size(), value);
}

// Empty pieces are kept: "a;;b" gives "a", "" and "b", and an empty text gives one empty piece.
// LoadShopState skips the empty ones.
std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> pieces;
  size_t start = 0;
  while (true) {
    size_t at = text.find(';', start);
    pieces.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  return pieces;
}

// The inverse of Split. Ids are not escaped, so an id must not contain a semicolon.
std::string Join(const std::vector<std::string>& pieces) {
  std::string out;
  for (size_t i = 0; i < pieces.size(); ++i) out += (i ? ";" : "") + pieces[i];
  return out;
}

bool Contains(const std::vector<std::string>& list, const std::string& id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

int64_t Now() { return engine::Clock::UtcNowUnixSeconds(); }

}  // namespace

void ShopManager::Awake() {
  if (!instance_.Claim(*this, InstanceLife::Scene)) return;
  // The map holds plain pointers to offers owned by the pool, so the pool must be filled before
  // Awake and must keep its offers while a stock refers to them. With duplicate ids, emplace keeps
  // the first offer.
  availableItemsMap.clear();
  for (const auto& offer : availableItemsPool)
    if (offer && !offer->shopItemID.empty()) availableItemsMap.emplace(offer->shopItemID, offer.get());
  rarityMultipliersMap_.clear();
  for (const RarityPriceMultiplier& m : rarityPriceMultipliers) rarityMultipliersMap_.emplace(m.rarity, m.multiplier);
}

void ShopManager::Start() { StartRoutine(StartUp()); }

// The saved stock cannot be read before storage is initialized, hence the wait. Until this routine
// has finished, TryPurchaseItem refuses every request.
engine::Routine ShopManager::StartUp() {
  co_await engine::WaitUntil{[] { return VoziDAZ::isInitialized; }};
  co_await engine::WaitSeconds{startDelaySeconds};
  InitializeShopLogic();
}

void ShopManager::InitializeShopLogic() {
  LoadShopState();
  const int64_t now = Now();
  // A time of 0 stands for a stock that was never drawn. With an interval of 3600 seconds, a stock
  // drawn exactly 3600 seconds ago is already due.
  const bool due = lastRefreshTimeUnix == 0 || static_cast<double>(now - lastRefreshTimeUnix) >= RefreshIntervalSeconds();
  // Starts from what the load had to drop, then also covers a dynamic offer whose piece was not
  // restored: it would sit on the shelf with nothing to sell.
  bool unusable = restoredEntriesLost_;
  for (const ShopItemData* offer : currentShopStock)
    if (offer->itemType == ShopItemType::DynamicEquipmentSlot && !currentResolvedItems.count(offer->shopItemID))
      unusable = true;
  // An empty stock counts as damage only when a draw could fill it; with no slots or no pool,
  // empty is the expected state.
  if (currentShopStock.empty() && numberOfItemsInShop >= 1 && !availableItemsPool.empty()) unusable = true;
  // A short pool's smaller stock is kept with its purchases: only a due, damaged or empty stock is
  // drawn again, so a hub load cannot bring back what was bought.
  if (due || unusable) RefreshShopStock();
  else OnShopStockRefreshed.Invoke();
  // Set after the refresh event, so during the first start-up a purchase tried from a listener of
  // that event is still refused.
  isShopLogicInitialized = true;
}

// Rebuilds the in-memory state from the five stored keys. Losses are only noted in
// restoredEntriesLost_; InitializeShopLogic decides afterwards whether to draw again. Offers are
// looked up in availableItemsMap, so Awake must have filled it.
void ShopManager::LoadShopState() {
  restoredEntriesLost_ = false;
  const std::string last = VoziDAZ::GetString(LastRefreshKey, "0");
  if (std::optional<int64_t> value = engine::ParseInt64(last)) {
    lastRefreshTimeUnix = *value;
  } else {
    Log::Warning("ShopManager: stored \"" + std::string(LastRefreshKey) + "\" is '" + last +
                     "', not a number; the stock counts as never drawn",
                 &gameObject());
    lastRefreshTimeUnix = 0;
  }
  currentShopStock.clear();
  currentResolvedItems.clear();
  purchasedInCurrentStockIDs.clear();
  purchasedDynamicItemInstanceIDs.clear();

  if (std::string stock = VoziDAZ::GetString(CurrentStockKey, ""); !stock.empty())
    for (const std::string& id : Split(stock)) {
      // An offer removed from the pool since the last save is not found here, and its loss leads
      // to a new stock.
      auto it = availableItemsMap.find(id);
      if (it != availableItemsMap.end()) {
        currentShopStock.push_back(it->second);
      } else if (!id.empty()) {
        Log::Warning("ShopManager: stored stock names no offer '" + id + "'; dropped", &gameObject());
        restoredEntriesLost_ = true;
      }
    }

  if (std::string text = VoziDAZ::GetString(ResolvedItemsKey, ""); !text.empty()) {
    // With exceptions turned off, malformed text yields a value that is not an object, so it ends
    // in the same branch as JSON of the wrong shape.
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    const nlohmann::json* list = json.is_object() && json.contains("ResolvedItems") && json["ResolvedItems"].is_array()
                                     ? &json["ResolvedItems"]
                                     : nullptr;
    if (!list) {
      Log::Warning("ShopManager: stored \"" + std::string(ResolvedItemsKey) + "\" cannot be read; its slots are dropped",
                   &gameObject());
      restoredEntriesLost_ = true;
    } else {
      for (size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& e = (*list)[i];
        const std::string where = "stored shop slot " + std::to_string(i);
        // A missing or wrongly typed field reads as an empty string or as the fallback given, so
        // one bad field cannot throw.
        auto text = [&](const char* k) { return e.is_object() && e.contains(k) && e[k].is_string() ? e[k].get<std::string>() : std::string(); };
        auto number = [&](const char* k, int64_t fallback) {
          return e.is_object() && e.contains(k) && e[k].is_number_integer() ? e[k].get<int64_t>() : fallback;
        };
        const std::string placeholder = text("PlaceholderShopItemID");
        const ItemData* base = itemDatabase ? itemDatabase->GetItemByID(text("BaseItemID")) : nullptr;
        // The fallbacks lie outside the accepted ranges on purpose: a missing level (0), rarity
        // (-1) or price (0) fails the tests below and does not pass as a real value.
        const int64_t level = number("OfferedLevel", 0), rarity = number("FinalRarity", -1),
                      price = number("CalculatedPrice", 0);
        std::string problem;
        if (!base) problem = "names no known item '" + text("BaseItemID") + "'";
        else if (price < 1) problem = "has price " + std::to_string(price);
        else if (level < 1 || level > MaxOfferedLevel) problem = "has level " + std::to_string(level);
        else if (rarity < 0 || rarity > 3) problem = "has rarity " + std::to_string(rarity);
        if (!problem.empty()) {
          Log::Warning("ShopManager: " + where + " ('" + placeholder + "') " + problem + "; dropped, a new stock is drawn",
                       &gameObject());
          restoredEntriesLost_ = true;
          continue;
        }
        // The stored instance id is passed on so that purchase marks still match the piece. If two
        // stored entries share a placeholder, the later one wins.
        currentResolvedItems.insert_or_assign(
            placeholder, ResolvedShopEntry(placeholder, base, static_cast<int>(level), static_cast<Rarity>(rarity),
                                           static_cast<int>(price), text("DisplayNameInShop"), text("InstanceID")));
      }
    }
  }

  // Drops empty pieces and repeats, so each purchase mark is held once however often it was
  // stored.
  auto distinct = [](const std::string& stored, std::vector<std::string>& out) {
    if (stored.empty()) return;
    for (const std::string& id : Split(stored))
      if (!id.empty() && !Contains(out, id)) out.push_back(id);
  };
  distinct(VoziDAZ::GetString(PurchasedStockKey, ""), purchasedInCurrentStockIDs);
  distinct(VoziDAZ::GetString(PurchasedDynamicKey, ""), purchasedDynamicItemInstanceIDs);
}

// Draws a new stock without repeats. The purchase marks are cleared with the old stock, because a
// fixed offer is marked by its offer id and would otherwise come back already sold out. An empty
// pool still raises the event, but leaves the refresh time and the stored state as they were.
void ShopManager::RefreshShopStock() {
  currentShopStock.clear();
  currentResolvedItems.clear();
  purchasedInCurrentStockIDs.clear();
  purchasedDynamicItemInstanceIDs.clear();
  if (availableItemsPool.empty()) {
    OnShopStockRefreshed.Invoke();
    return;
  }
  // The count is raised to 0 before it becomes a size_t, where a negative number would turn into a
  // huge one.
  const size_t n = std::min<size_t>(std::max(numberOfItemsInShop, 0), availableItemsPool.size());
  std::vector<const ShopItemData*> copy;
  for (const auto& offer : availableItemsPool)
    if (offer) copy.push_back(offer.get());
  // Each drawn offer leaves the copy, which rules out repeats and guarantees an end. With 10
  // offers and 6 slots, one failed dynamic offer is made up for by a seventh draw; if the copy
  // runs out first, the stock stays shorter.
  while (currentShopStock.size() < n && !copy.empty()) {
    const int index = engine::Random::Index(copy.size());
    const ShopItemData* offer = copy[static_cast<size_t>(index)];
    copy.erase(copy.begin() + index);
    if (offer->itemType == ShopItemType::DynamicEquipmentSlot) {
      std::optional<ResolvedShopEntry> entry = GenerateResolvedShopEntry(*offer, minLevelOffset, maxLevelOffset);
      if (!entry) {
        Log::Warning("ShopManager: dynamic offer '" + offer->shopItemID +
                         "' finds no item of its rarities, types and slots; another offer takes its place",
                     &gameObject());
        continue;
      }
      currentResolvedItems.insert_or_assign(offer->shopItemID, *entry);
    }
    currentShopStock.push_back(offer);
  }
  // The time is set before saving, so the stored stock and its age go together and a restart does
  // not find the new stock due.
  lastRefreshTimeUnix = Now();
  SaveShopState();
  OnShopStockRefreshed.Invoke();
}

// Picks the rarity first and then an item of that rarity matching the type and slot filters. There
// is no second try with another rarity: if nothing matches, the result is empty and
// RefreshShopStock draws a different offer.
std::optional<ResolvedShopEntry> ShopManager::GenerateResolvedShopEntry(const ShopItemData& placeholder, int minOffset,
                                                                         int maxOffset) const {
  if (!itemDatabase || itemDatabase->allItems.empty()) return std::nullopt;
  const Rarity rarity = placeholder.allowedRarities.empty()
                            ? Rarity::Common
                            : placeholder.allowedRarities[static_cast<size_t>(engine::Random::Index(placeholder.allowedRarities.size()))];
  std::vector<const ItemData*> candidates;
  for (const ItemData* item : itemDatabase->allItems) {
    if (!item || item->itemRarity != rarity) continue;
    if (!placeholder.allowedItemTypes.empty() &&
        std::find(placeholder.allowedItemTypes.begin(), placeholder.allowedItemTypes.end(), item->itemType) ==
            placeholder.allowedItemTypes.end())
      continue;
    // A slot filter also demands equipment, so an item that is not equipment cannot match through
    // its equipSlot value. An empty filter lets every item through.
    if (!placeholder.allowedCategories.empty() &&
        (!item->IsEquipment() || std::find(placeholder.allowedCategories.begin(), placeholder.allowedCategories.end(),
                                           item->equipSlot) == placeholder.allowedCategories.end()))
      continue;
    candidates.push_back(item);
  }
  if (candidates.empty()) return std::nullopt;
  const ItemData* item = candidates[static_cast<size_t>(engine::Random::Index(candidates.size()))];
  const int offset = engine::Random::Range(minOffset, maxOffset + 1);
  // At hero level 1 an offset of -3 gives -2, which is raised to 1. The upper limit is the one
  // LoadShopState checks, so a level drawn here is accepted again after a reload.
  const int level = std::clamp(CharacterControls::currentLevel + offset, 1, MaxOfferedLevel);
  std::string name = placeholder.defaultDisplayNameFormat.empty() ? "{Rarity} {Category} Lvl.{Level}"
                                                                  : placeholder.defaultDisplayNameFormat;
  ReplaceAll(name, "{Rarity}", RarityName(rarity));
  ReplaceAll(name, "{Category}", CategoryName(*item));
  ReplaceAll(name, "{BaseName}", item->itemName);
  ReplaceAll(name, "{Level}", std::to_string(level));
  // The empty last argument makes the constructor create a new instance id, so an old purchase
  // mark does not apply to this piece.
  return ResolvedShopEntry(placeholder.shopItemID, item, level, rarity, CalculateDynamicItemPrice(*item, level, rarity),
                           name, "");
}

// Adds a share of the base value for each level above 1, then applies the rarity multiplier, if
// one is set. Base 100, share 0.1 and level 5 give 100 + 100 * 0.1 * 4 = 140, and a rarity
// multiplier of 1.5 makes it 210. The floor of 1 matters for loading too, where a price below 1 is
// rejected.
int ShopManager::CalculateDynamicItemPrice(const ItemData& baseItem, int itemLevel, Rarity rarity) const {
  float v = baseItem.baseShopValue + baseItem.baseShopValue * basePricePerLevelMultiplier * static_cast<float>(itemLevel - 1);
  if (auto it = rarityMultipliersMap_.find(rarity); it != rarityMultipliersMap_.end()) v *= it->second;
  return std::max(1, engine::RoundToInt(v));
}

// Writes the five keys that LoadShopState reads, so names and formats must change in both places.
// Nothing is written before storage is initialized.
void ShopManager::SaveShopState() {
  if (!VoziDAZ::isInitialized) return;
  VoziDAZ::SetString(LastRefreshKey, std::to_string(lastRefreshTimeUnix));
  std::vector<std::string> ids;
  for (const ShopItemData* offer : currentShopStock)
    if (offer && !offer->shopItemID.empty()) ids.push_back(offer->shopItemID);
  VoziDAZ::SetString(CurrentStockKey, Join(ids));
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const auto& [id, entry] : currentResolvedItems) {
    // A piece is restored through its item id, so an entry without one could not be loaded again.
    if (!entry.BaseItem || entry.BaseItem->itemID.empty()) continue;
    nlohmann::ordered_json e;
    e["PlaceholderShopItemID"] = entry.PlaceholderShopItemID;
    e["BaseItemID"] = entry.BaseItem->itemID;
    e["OfferedLevel"] = entry.OfferedLevel;
    e["FinalRarity"] = static_cast<int>(entry.FinalRarity);
    e["CalculatedPrice"] = entry.CalculatedPrice;
    e["InstanceID"] = entry.InstanceID;
    e["DisplayNameInShop"] = entry.DisplayNameInShop;
    list.push_back(std::move(e));
  }
  nlohmann::ordered_json wrapper;
  wrapper["ResolvedItems"] = std::move(list);
  VoziDAZ::SetString(ResolvedItemsKey, wrapper.dump());
  VoziDAZ::SetString(PurchasedStockKey, Join(purchasedInCurrentStockIDs));
  VoziDAZ::SetString(PurchasedDynamicKey, Join(purchasedDynamicItemInstanceIDs));
}

// ================================================================ questions

const ResolvedShopEntry* ShopManager::GetResolvedShopEntry(const std::string& placeholderShopItemID) const {
  // The pointer leads into the map, so it must not be kept across a refresh or a load, which clear
  // the map.
  auto it = currentResolvedItems.find(placeholderShopItemID);
  return it == currentResolvedItems.end() ? nullptr : &it->second;
}

bool ShopManager::IsDynamicItemPurchased(const std::string& instanceID) const {
  return Contains(purchasedDynamicItemInstanceIDs, instanceID);
}

// Fixed offers are marked by offer id, dynamic ones by the instance id of their current piece. A
// null offer or a dynamic one without a piece counts as sold out, which keeps it from being
// bought.
bool ShopManager::IsItemSoldOut(const ShopItemData* shopItem) const {
  if (!shopItem) return true;
  if (shopItem->itemType == ShopItemType::DynamicEquipmentSlot) {
    const ResolvedShopEntry* entry = GetResolvedShopEntry(shopItem->shopItemID);
    return !entry || IsDynamicItemPurchased(entry->InstanceID);
  }
  return Contains(purchasedInCurrentStockIDs, shopItem->shopItemID);
}

float ShopManager::GetTimeUntilNextRefresh() const {
  // Without this case, a draw time of 0 would make the elapsed time enormous and the result 0
  // before the saved time has even been read.
  if (!isShopLogicInitialized && lastRefreshTimeUnix == 0) return RefreshIntervalSeconds();
  // An overdue stock gives 0, not a negative time: 3600 seconds of interval with 4000 elapsed
  // yields 0.
  return std::max(0.0f, RefreshIntervalSeconds() - static_cast<float>(Now() - lastRefreshTimeUnix));
}

const ShopItemData* ShopManager::FindInStock(const std::string& id) const {
  for (const ShopItemData* offer : currentShopStock)
    if (offer && offer->shopItemID == id) return offer;
  return nullptr;
}

// ================================================================ buying

void ShopManager::MarkAndFinish(const ShopItemData& offer, InventoryItemInstance* created) {
  // Records the purchase under the id IsItemSoldOut looks for, then saves before the window and
  // listeners are told. Tokens and resources pass no created item, so OnItemPurchased is raised
  // for inventory goods only.
  if (offer.itemType == ShopItemType::DynamicEquipmentSlot) {
    if (const ResolvedShopEntry* entry = GetResolvedShopEntry(offer.shopItemID); entry && !entry->InstanceID.empty())
      purchasedDynamicItemInstanceIDs.push_back(entry->InstanceID);
  } else {
    purchasedInCurrentStockIDs.push_back(offer.shopItemID);
  }
  SaveShopState();
  if (ShopUIManager* window = ShopUIManager::Instance()) window->UpdateGoldDisplay();
  if (created) OnItemPurchased.Invoke(created);
}

// Sells one offer and returns true only when goods were delivered. Currency tokens take a path of
// their own, since they credit the Vault and create no inventory item; the other kinds share the
// path below it.
bool ShopManager::TryPurchaseItem(const std::string& placeholderShopItemID) {
  if (!isShopLogicInitialized) return false;
  // Only what is on the shelf now can be bought.
  const ShopItemData* offer = FindInStock(placeholderShopItemID);
  if (!offer) {
    Log::Info("ShopManager: '" + placeholderShopItemID + "' is not in the current stock; not sold", &gameObject());
    return false;
  }
  if (IsItemSoldOut(offer)) return false;

  if (offer->itemType == ShopItemType::Item && offer->itemData && offer->itemData->itemType == ItemType::CurrencyToken) {
    const Vault::CurrencyType grant = offer->itemData->currencyToGrant;
    // A token that grants nothing is refused before anything is paid.
    if (grant != Vault::CurrencyType::TalentPoints && grant != Vault::CurrencyType::ArenaTickets) {
      Log::Warning("ShopManager: token offer '" + offer->shopItemID + "' grants no currency; not sold", &gameObject());
      return false;
    }
    if (Vault::gold < offer->price) return false;
    {
      // The block ends the deferred save before the tutorial event is sent, so the purchase is
      // complete by the time the tutorial reacts.
      VoziDAZ::DeferredSave oneSave;
      Vault::MinusGold(offer->price);
      if (AudioManager* audio = AudioManager::Instance()) audio->PlayCoinPickup();
      // An authored quantity of 0 or less still delivers one.
      const int amount = std::max(1, offer->itemQuantity);
      if (grant == Vault::CurrencyType::TalentPoints) Vault::PlusTalentPoints(amount);
      else Vault::PlusArenaTickets(amount);
      MarkAndFinish(*offer, nullptr);
    }
    if (TutorialManager* tutorial = TutorialManager::Instance())
      tutorial->HandleGameEvent(TutorialConditionType::GameEventTriggered, "AnyItemPurchased_Event");
    return true;
  }

  const ItemData* item = nullptr;
  // Fixed items and resources sell at the authored price, and items at level 1; a dynamic slot
  // replaces both price and level with those of its resolved piece.
  int amount = 1, level = 1, price = offer->price;
  switch (offer->itemType) {
    case ShopItemType::Item:
      if (!offer->itemData) return false;
      item = offer->itemData;
      amount = std::max(1, offer->itemQuantity);
      break;
    case ShopItemType::Resource:
      amount = std::max(1, offer->resourceQuantity);
      break;
    case ShopItemType::DynamicEquipmentSlot: {
      const ResolvedShopEntry* entry = GetResolvedShopEntry(offer->shopItemID);
      if (!entry || !entry->BaseItem) return false;
      item = entry->BaseItem;
      level = entry->OfferedLevel;
      price = entry->CalculatedPrice;
      break;
    }
  }
  // A negative price has to be refused separately, because it would pass the gold test.
  if (price < 0 || Vault::gold < price) return false;
  InventoryItemInstance* created = nullptr;
  {
    // Payment, goods, the mark and the five keys reach storage in one save.
    VoziDAZ::DeferredSave oneSave;
    Vault::MinusGold(price);
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayCoinPickup();
    if (offer->itemType == ShopItemType::Resource) {
      ResourceManager* resources = ResourceManager::Instance();
      // The gold is already taken at this point, so a missing manager means paying it back.
      // Returning here skips MarkAndFinish, and the offer stays on sale.
      if (!resources) {
        Vault::PlusGold(price);
        return false;
      }
      resources->AddResource(offer->resourceType, amount);
    } else {
      InventoryManager* inventory = InventoryManager::Instance();
      created = inventory ? inventory->AddItem(item, level, amount) : nullptr;
      // The same refund applies when there is no inventory or it returns no item.
      if (!created) {
        Vault::PlusGold(price);
        return false;
      }
    }
    // Marked only after delivery, so a failed purchase leaves no mark behind.
    MarkAndFinish(*offer, created);
  }
  if (TutorialManager* tutorial = TutorialManager::Instance())
    tutorial->HandleGameEvent(TutorialConditionType::GameEventTriggered, "AnyItemPurchased_Event");
  if (QuestManager* quests = QuestManager::Instance())
    quests->UpdateObjectiveProgress(ObjectiveType::PurchaseItem, "daily_buyiteminshop", 1);
  return true;
}

}  // namespace game
