/*
 * Keeps the bag and the worn items, moves items between them, and turns both into save data and
 * back. Items are shared pointers in inventoryItems or in equippedItems by slot, while callers
 * pass raw pointers that are matched by address. The Request methods are the entry points for
 * player actions: they apply the sword and shield rule, call the plain equip and unequip steps and
 * then refresh the hero and the windows. Stored entries without a known definition wait in two
 * side lists, so that loading and saving again does not lose them.
 */
#include "game/items/Inventory/InventoryManager.hpp"

#include <algorithm>
#include <set>

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/platform/Clock.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/characters/Player/CharacterControls.hpp"
#include "game/core/GPSLoader/VoziDAZ.hpp"
#include "game/core/GPSLoader/VoziDAZLoader.hpp"
#include "game/core/Managers/NotificationManager.hpp"
#include "game/items/Data/ArmorData.hpp"
#include "game/items/Data/ConsumableData.hpp"
#include "game/items/Data/KeyItemData.hpp"
#include "game/items/Data/WeaponData.hpp"
#include "game/items/GameEvents.hpp"
#include "game/items/UI/ActivePotionUIController.hpp"
#include "game/items/Items/KeyAffixDatabase.hpp"
#include "game/items/Items/DroppedItemController.hpp"
#include "game/items/UI/CharacterEquipmentPanelUI.hpp"
#include "game/items/UI/CharacterPreviewUpdater.hpp"
#include "game/items/UI/ItemInfoPanelUI.hpp"

namespace game {

using engine::Log;

// The tutorial event's listeners are dropped together with the instance, so none of them carries
// over into the next run.
void InventoryManager::Reset() {
  instance_.Reset();
  OnTutorialGameEvent.Clear();
}

void InventoryManager::Awake() {
  // Only the instance that gets the claim goes on to prepare the registry, set up the window and
  // listen for enhancements.
  if (!instance_.Claim(*this, InstanceLife::Run)) return;
  if (itemDatabase) itemDatabase->InitializeDatabase();
  equippedItems.clear();
  isInventoryOpen = false;
  AwakeWindow();
  // The listener holds a Ref and tests it on each call, instead of capturing this, so it does
  // nothing once the manager is gone.
  engine::Ref<InventoryManager> self(this);
  enhancedToken_ = GameEvents::OnItemEnhancedGlobal.Add([self](InventoryItemInstance* item) {
    if (InventoryManager* m = self.Get()) m->HandleItemEnhanced(item);
  });
}

void InventoryManager::OnDestroy() {
  // The token identifies this manager's own listener; 0 stands for none, and setting it back to 0
  // keeps a second call from removing it again.
  if (enhancedToken_) GameEvents::OnItemEnhancedGlobal.Remove(enhancedToken_);
  enhancedToken_ = 0;
  DestroyWindow();
  instance_.Release(*this);
}

// Without a notification manager the text goes to the log, so callers need not check for one.
void InventoryManager::ShowNotice(const std::string& text) {
  if (NotificationManager* notices = NotificationManager::Instance()) notices->ShowNotification(text);
  else Log::Info("InventoryManager: " + text);
}

// ================================================================ giving and taking

InventoryItemInstance* InventoryManager::FindStackableItem(const ItemData* itemData, int level,
                                                          const std::vector<ItemPtr>& list) const {
  // A stack matches on the definition's address and the exact level, so the same potion at levels
  // 1 and 2 forms two stacks.
  for (const ItemPtr& item : list)
    if (item && item->itemTypeData == itemData && item->level == level) return item.get();
  return nullptr;
}

InventoryItemInstance* InventoryManager::AddItem(const ItemData* itemData, int level, int quantity) {
  if (!itemData || quantity <= 0) return nullptr;
  if (itemData->isStackable) {
    // The level is raised to 1 here as the item constructor does it. Searching for level 0 would
    // miss the stack that an earlier call with level 0 had stored as level 1.
    if (InventoryItemInstance* stack = FindStackableItem(itemData, level < 1 ? 1 : level, inventoryItems)) {
      // The limit is tested before adding because signed overflow is undefined. A stack of
      // INT32_MAX - 5 that receives 10 stops at INT32_MAX; the subtraction itself cannot overflow,
      // as quantity is above 0 here.
      stack->quantity = stack->quantity > INT32_MAX - quantity ? INT32_MAX : stack->quantity + quantity;
      OnInventoryChanged.Invoke();
      return stack;
    }
  }
  inventoryItems.push_back(std::make_shared<InventoryItemInstance>(itemData, level, quantity));
  // The caller gets a plain pointer without ownership; it is valid only while the bag, a slot or
  // another shared pointer holds the item.
  InventoryItemInstance* added = inventoryItems.back().get();
  OnInventoryChanged.Invoke();
  return added;
}

// Turns a caller's pointer into a shared one by comparing addresses, without reading through it.
// Only the bag is searched, so a worn item is not found.
InventoryManager::ItemPtr InventoryManager::FindOwned(const InventoryItemInstance* item) const {
  for (const ItemPtr& owned : inventoryItems)
    if (owned.get() == item) return owned;
  return nullptr;
}

bool InventoryManager::RemoveItemById(const std::string& uniqueId) {
  if (uniqueId.empty()) return false;
  for (auto it = inventoryItems.begin(); it != inventoryItems.end(); ++it)
    if (*it && (*it)->uniqueId == uniqueId) {
      // Erasing invalidates the iterator, so the method leaves right after the event instead of
      // continuing the loop.
      inventoryItems.erase(it);
      OnInventoryChanged.Invoke();
      return true;
    }
  return false;
}

void InventoryManager::RequestPermanentRemoveItem(InventoryItemInstance* item) {
  if (!item) return;
  auto it = std::find_if(inventoryItems.begin(), inventoryItems.end(), [&](const ItemPtr& p) { return p.get() == item; });
  if (it == inventoryItems.end()) return;
  // May release the last owner, so item must not be read after this line.
  inventoryItems.erase(it);
  OnInventoryChanged.Invoke();
  VoziDAZ::Save(false);
}

bool InventoryManager::RequestDropItem(InventoryItemInstance* item) {
  // This shared pointer keeps the item alive after it leaves the bag; its definition, level and
  // quantity are still needed for the pickup.
  ItemPtr owned = FindOwned(item);
  if (!owned) return false;
  // Refused before anything is taken: an item with nowhere to land must not vanish.
  CharacterControls* player = playerCharacterControls.Get();
  if (droppedItemPrefab.empty() || !player) {
    Log::Warning(std::string("InventoryManager: cannot drop '") + (owned->itemTypeData ? owned->itemTypeData->itemID : "") +
                     (droppedItemPrefab.empty() ? "': no drop template" : "': no hero") + "; the item is kept",
                 &gameObject());
    return false;
  }
  inventoryItems.erase(std::find(inventoryItems.begin(), inventoryItems.end(), owned));
  // Saved before the pickup is created, so the stored bag already lacks the item by the time it
  // lies in the world.
  VoziDAZ::Save(false);
  RefreshOpenWindow();

  engine::Vector3 p = player->transform().position();
  const bool mirrored = player->spriteRenderer && player->spriteRenderer->flipX;
  // Flips the throw to the side the sprite faces, since a mirrored sprite does not change the
  // transform's right vector.
  const float f = mirrored ? -1.0f : 1.0f;
  engine::Vector2 r = player->transform().right();
  engine::Vector2 j = engine::Random::InsideUnitCircle();
  // The spot is the facing offset plus a scatter of at most 0.2. For a hero at (10, 5) with right
  // (1, 0), offset 1 and j = (0.5, -0.5), the item lands at (11.1, 4.9), or at (9.1, 4.9) when
  // mirrored.
  engine::Vector3 at{p.x + dropOffsetDistance * f * r.x + 0.2f * j.x, p.y + dropOffsetDistance * f * r.y + 0.2f * j.y, p.z};
  engine::GameObject* pickup = world().Instantiate(droppedItemPrefab, at);
  if (!pickup) return true;
  auto* dropped = pickup->GetComponent<DroppedItemController>();
  if (!dropped) {
    Log::Warning("InventoryManager: the drop template '" + droppedItemPrefab + "' has no dropped-item behaviour",
                 &gameObject());
    world().Destroy(pickup);
    return true;
  }
  // The definition, level and units travel: enhancement, affixes and the id stay behind.
  dropped->Initialize(owned->itemTypeData, owned->level, owned->quantity);
  if (auto* body = pickup->GetComponent<engine::Rigidbody2D>()) {
    engine::Vector2 dir{at.x - p.x, at.y - p.y};
    float len = std::sqrt(dir.x * dir.x + dir.y * dir.y);
    // The push points from the hero to the landing spot. If offset and scatter cancel out the
    // length is 0, and the facing direction is used to avoid dividing by zero.
    dir = len > 0 ? engine::Vector2{dir.x / len, dir.y / len} : engine::Vector2{f * r.x, f * r.y};
    body->AddImpulse({dir.x * 1.5f, dir.y * 1.5f});
  }
  return true;
}

bool InventoryManager::UseConsumableItem(InventoryItemInstance* item) {
  if (!item || !item->itemTypeData) return false;
  const ItemData* data = item->itemTypeData;
  auto* consumable = dynamic_cast<const ConsumableData*>(data);
  // Both the item type and the class have to fit: the type says it may be used up, the class
  // provides ApplyEffect.
  if ((data->itemType != ItemType::Consumable && data->itemType != ItemType::Potion) || !consumable) return false;
  // The hero is looked for before anything is used up, so a missing hero costs no unit.
  if (!EnsurePlayerReferenceIsValid()) {
    ShowNotice(NoPlayerNotice);
    return false;
  }
  auto* potion = dynamic_cast<const PotionData*>(data);
  if (data->itemType == ItemType::Potion && potion) {
    // The unit goes first, so the save the potion start makes never still holds it.
    ConsumeUnit(item);
    // ConsumeUnit may have destroyed the item, but potion points to the definition, which the item
    // does not own, so it can still be used.
    StartTimedPotion(potion);
    return true;
  }
  // The opposite order to the timed potion: the effect runs first, and when it reports false the
  // unit is kept.
  if (!consumable->ApplyEffect(playerCharacterControls.Get())) return false;
  ConsumeUnit(item);
  return true;
}

// Takes one unit and removes the entry at zero. That can destroy the item, so callers must not
// touch it afterwards.
void InventoryManager::ConsumeUnit(InventoryItemInstance* item) {
  item->quantity -= 1;
  if (item->quantity <= 0) {
    auto it = std::find_if(inventoryItems.begin(), inventoryItems.end(), [&](const ItemPtr& p) { return p.get() == item; });
    if (it != inventoryItems.end()) inventoryItems.erase(it);
  }
  OnInventoryChanged.Invoke();
}

// ================================================================ equipment

InventoryItemInstance* InventoryManager::GetItemInSlot(EquipmentSlotType slot) const {
  // Looks up with find because indexing would add an empty entry for each slot that is merely
  // asked about.
  auto it = equippedItems.find(slot);
  return it == equippedItems.end() ? nullptr : it->second.get();
}

bool InventoryManager::IsEquipped(const InventoryItemInstance* item) const {
  if (!item || !item->itemTypeData || !item->itemTypeData->IsEquipment()) return false;
  // Compares addresses, so a second copy of the same sword in the bag does not count as worn.
  return GetItemInSlot(item->itemTypeData->equipSlot) == item;
}

bool InventoryManager::IsWeaponEquippedInCategory(WeaponCategory category) const {
  auto* weapon = dynamic_cast<const WeaponData*>(GetItemInSlot(EquipmentSlotType::Weapon)
                                                     ? GetItemInSlot(EquipmentSlotType::Weapon)->itemTypeData
                                                     : nullptr);
  // With no weapon worn the cast yields null and the answer is false, even for
  // WeaponCategory::None.
  return weapon && weapon->category == category;
}

bool InventoryManager::IsItemEquippedInCategory(EquipmentSlotType slot, const std::string& categoryIdentifier) const {
  InventoryItemInstance* item = GetItemInSlot(slot);
  auto* armor = dynamic_cast<const ArmorData*>(item ? item->itemTypeData : nullptr);
  // A substring test on the armour's part name. Items of other classes never match, and an empty
  // identifier matches any armour worn in the slot.
  return armor && armor->builderPartName.find(categoryIdentifier) != std::string::npos;
}

// Puts a bag item into its slot and returns the previous one to the bag. The parameter is a shared
// pointer by value, which keeps the item alive between leaving the bag and entering the slot. The
// caller has already checked the definition and the shield rule.
void InventoryManager::EquipOwned(ItemPtr item) {
  const EquipmentSlotType slot = item->itemTypeData->equipSlot;
  auto current = equippedItems.find(slot);
  if (current != equippedItems.end() && current->second && current->second != item) {
    ItemPtr previous = current->second;
    // The search prevents the previous item from being listed twice if it is already in the bag.
    if (std::find(inventoryItems.begin(), inventoryItems.end(), previous) == inventoryItems.end())
      inventoryItems.push_back(previous);
  }
  inventoryItems.erase(std::remove(inventoryItems.begin(), inventoryItems.end(), item), inventoryItems.end());
  equippedItems[slot] = item;
  // Raised once bag and slot agree, so a listener that queries the manager sees the finished swap.
  OnEquipmentChanged.Invoke(slot, item.get());
}

void InventoryManager::EquipItem(InventoryItemInstance* item) {
  if (!item || !item->itemTypeData || !item->itemTypeData->IsEquipment()) return;
  // The shield rule is repeated here because this method can be called without going through
  // RequestEquipToggle.
  if (item->itemTypeData->equipSlot == EquipmentSlotType::Shield && !IsWeaponSwordEquipped()) return;
  // Only something lying in the bag can be put on. An item already worn has left the bag, so it
  // ends in the warning and nothing changes.
  ItemPtr owned = FindOwned(item);
  if (!owned) {
    Log::Warning("InventoryManager: '" + item->itemTypeData->itemID + "' is not in the inventory; not equipped",
                 &gameObject());
    return;
  }
  EquipOwned(std::move(owned));
}

void InventoryManager::UnequipItemInternal(EquipmentSlotType slot) {
  auto it = equippedItems.find(slot);
  if (it == equippedItems.end() || !it->second) {
    // A slot entry holding a null pointer is cleaned out, so that an empty slot has no entry at
    // all.
    if (it != equippedItems.end()) equippedItems.erase(it);
    return;
  }
  // Copied before the erase, which would otherwise release the last owner and destroy the item.
  ItemPtr item = it->second;
  equippedItems.erase(it);
  // Stackable items return through AddItem, so they join a matching stack instead of taking an
  // entry of their own. AddItem also raises OnInventoryChanged, which the plain path below does
  // not.
  if (item->itemTypeData && item->itemTypeData->isStackable) {
    AddItem(item->itemTypeData, item->level, item->quantity);
    return;
  }
  if (std::find(inventoryItems.begin(), inventoryItems.end(), item) == inventoryItems.end()) inventoryItems.push_back(item);
}

void InventoryManager::UnequipItem(EquipmentSlotType slot) {
  UnequipItemInternal(slot);
  // Listeners are told the slot is empty even if it was so before. UnequipItemInternal is the same
  // step without this event.
  OnEquipmentChanged.Invoke(slot, nullptr);
}

void InventoryManager::RefreshAfterEquipment() {
  // The hero's stats are recalculated first, because the equipment panel redraws its numbers on
  // the next line.
  UpdateVisualsAndStats();
  if (CharacterEquipmentPanelUI* panel = equipmentPanelUI.Get()) panel->ForceUpdateStatsDisplay();
  if (ItemInfoPanelUI* panel = itemInfoPanel.Get()) panel->Hide();
  if (CharacterPreviewUpdater* preview = characterPreviewUpdaterInstance.Get()) preview->RequestPreviewUpdate();
}

// Puts an item on, or takes it off when it is the one worn. With sword and shield worn, choosing a
// bow removes the shield, then the sword, and equips the bow; choosing another sword swaps only
// the weapon; choosing the worn sword again takes off both.
void InventoryManager::RequestEquipToggle(InventoryItemInstance* item) {
  if (!item || !item->itemTypeData || item->itemTypeData->equipSlot == EquipmentSlotType::None) return;
  const EquipmentSlotType slot = item->itemTypeData->equipSlot;
  // Read before any slot changes, so it describes the weapon worn when the request came in.
  const bool isSword = IsWeaponSwordEquipped();
  if (slot == EquipmentSlotType::Weapon) {
    auto* weapon = dynamic_cast<const WeaponData*>(item->itemTypeData);
    const bool newIsSword = weapon && weapon->category == WeaponCategory::Sword;
    // Taking the sword off (or putting anything else in its place) takes the shield off first.
    const bool togglingOff = GetItemInSlot(slot) == item;
    // A shield may stay only when one sword directly replaces another.
    if ((!newIsSword || togglingOff) && GetItemInSlot(EquipmentSlotType::Shield))
      UnequipItem(EquipmentSlotType::Shield);
  } else if (slot == EquipmentSlotType::Shield && !isSword) {
    ShowNotice(ShieldNeedsSwordNotice);
    return;
  }
  if (InventoryItemInstance* current = GetItemInSlot(slot)) {
    UnequipItem(slot);
    // Only the address is compared, since unequipping a stackable item may have merged it into
    // another stack and released it.
    if (current == item) {
      RefreshAfterEquipment();
      return;
    }
  }
  // The slot is empty by now and the new item still lies in the bag, which is where EquipItem
  // looks for it.
  EquipItem(item);
  RefreshAfterEquipment();
}

void InventoryManager::RequestUnequip(EquipmentSlotType slot) {
  if (GetItemInSlot(slot)) {
    // The shield goes before the weapon, so no event is raised while a shield is worn without its
    // sword.
    if (slot == EquipmentSlotType::Weapon && GetItemInSlot(EquipmentSlotType::Shield)) UnequipItem(EquipmentSlotType::Shield);
    UnequipItem(slot);
  }
  // Runs for an empty slot too, so the request always ends with current stats, a hidden info panel
  // and a new preview.
  RefreshAfterEquipment();
}

// ================================================================ the hero

void InventoryManager::RegisterPlayerControls(CharacterControls* controls) {
  if (!controls) {
    playerCharacterControls = nullptr;
    return;
  }
  // The same hero registering again stops here, so the loaded potion buff is applied once per
  // registration of a new hero.
  if (playerCharacterControls.Get() == controls) return;
  playerCharacterControls = controls;
  controls->ApplyPotentiallyLoadedPotionBuff();
}

bool InventoryManager::EnsurePlayerReferenceIsValid() {
  // The world is searched only when the stored reference no longer leads to a hero; callers can
  // therefore ask before each use at little cost.
  if (playerCharacterControls) return true;
  playerCharacterControls = world().FindFirst<CharacterControls>();
  return static_cast<bool>(playerCharacterControls);
}

CharacterControls* InventoryManager::GetPlayerCharacterControls() {
  EnsurePlayerReferenceIsValid();
  return playerCharacterControls.Get();
}

void InventoryManager::UpdateVisualsAndStats() {
  // The condition also fills in playerCharacterControls, so the reference is valid when it is
  // used.
  if (EnsurePlayerReferenceIsValid()) playerCharacterControls->RecalculateStatsAndVisuals();
}

void InventoryManager::HandleItemEnhanced(InventoryItemInstance* item) {
  if (!item) return;
  RefreshOpenWindow();
  // An item in the bag gives the hero nothing, so stats are recalculated only when the enhanced
  // one is worn.
  if (IsEquipped(item)) UpdateVisualsAndStats();
  if (ItemInfoPanelUI* panel = itemInfoPanel.Get())
    if (panel->IsVisible() && panel->currentItemInstance.get() == item) panel->ForceRefreshPanel();
}

// ================================================================ persistence

PlayerInventorySaveData InventoryManager::GetSaveData() const {
  PlayerInventorySaveData out;
  for (const ItemPtr& item : inventoryItems) {
    // An entry is found again by its item ID alone, so an item without one could not be restored
    // and is not written.
    if (!item || !item->itemTypeData || item->itemTypeData->itemID.empty()) continue;
    InventoryItemSaveData entry;
    entry.itemID = item->itemTypeData->itemID;
    entry.level = item->level;
    entry.enhancementLevel = item->EnhancementLevel;
    entry.uniqueId = item->uniqueId;
    if (item->IsKey()) {
      // Keys are always written as one unit, each with its own affixes stored as enum numbers.
      entry.quantity = 1;
      for (PositiveKeyAffix a : item->positiveKeyAffixes) entry.positiveAffixes.push_back(static_cast<int>(a));
      for (NegativeKeyAffix a : item->negativeKeyAffixes) entry.negativeAffixes.push_back(static_cast<int>(a));
    } else {
      entry.quantity = item->quantity;
    }
    out.inventoryItems.push_back(std::move(entry));
  }
  // Entries of definitions this build does not know go back exactly as they came.
  for (const InventoryItemSaveData& kept : unknownItems_) out.inventoryItems.push_back(kept);
  for (const auto& [slot, item] : equippedItems) {
    if (!item || !item->itemTypeData || item->itemTypeData->itemID.empty()) continue;
    // Worn items are stored without their unique id, so they come back with a fresh one after
    // loading.
    out.equippedItems.push_back({static_cast<int>(slot), item->itemTypeData->itemID, item->level, item->EnhancementLevel});
  }
  for (const EquippedItemSaveData& kept : unknownEquipped_) out.equippedItems.push_back(kept);
  return out;
}

void InventoryManager::InitializeEmptyInventory() {
  inventoryItems.clear();
  equippedItems.clear();
  // The side lists belong to the save they came from. If they stayed, the next GetSaveData would
  // write its unknown entries into another inventory.
  unknownItems_.clear();
  unknownEquipped_.clear();
}

void InventoryManager::LoadFromSaveData(const PlayerInventorySaveData* saveData) {
  if (!saveData || !itemDatabase) {
    if (saveData && !itemDatabase) Log::Error("InventoryManager: no item registry; the stored inventory is not loaded", &gameObject());
    InitializeEmptyInventory();
    return;
  }
  // Cleared before reading, so loading replaces the current items rather than adding to them.
  InitializeEmptyInventory();
  // Brings a stored level into 1..MaxItemLevel and logs the change: 0 loads as 1, and anything
  // above the maximum loads as the maximum.
  auto clampLevel = [this](int level, const std::string& where) {
    if (level >= 1 && level <= MaxItemLevel) return level;
    int fixed = std::clamp(level, 1, MaxItemLevel);
    Log::Warning("InventoryManager: stored " + where + " has level " + std::to_string(level) + "; loading " +
                     std::to_string(fixed),
                 &gameObject());
    return fixed;
  };
  auto clampEnhancement = [this](int value, const std::string& where) {
    int fixed = std::clamp(value, 0, InventoryItemInstance::MaxEnhancementLevel);
    if (fixed != value)
      Log::Warning("InventoryManager: stored " + where + " has enhancement " + std::to_string(value) + "; loading " +
                       std::to_string(fixed),
                   &gameObject());
    return fixed;
  };
  // The ids given out so far in this load, used to notice two entries that claim the same one.
  std::set<std::string> ids;
  for (size_t i = 0; i < saveData->inventoryItems.size(); ++i) {
    const InventoryItemSaveData& saved = saveData->inventoryItems[i];
    const std::string where = "inventory entry " + std::to_string(i) + " '" + saved.itemID + "'";
    const ItemData* definition = itemDatabase->GetItemByID(saved.itemID);
    if (!definition) {
      Log::Warning("InventoryManager: " + where + " names no known item; kept aside and saved back unchanged",
                   &gameObject());
      unknownItems_.push_back(saved);
      continue;
    }
    // Caught before AddItem, which returns null for such a quantity and would drop the entry
    // without a word in the log.
    if (saved.quantity <= 0) {
      Log::Warning("InventoryManager: " + where + " has quantity " + std::to_string(saved.quantity) + "; dropped",
                   &gameObject());
      continue;
    }
    // Stackable entries with the same definition and level merge, so item may be a stack filled by
    // an earlier entry. Each call also raises OnInventoryChanged, so listeners run while the load
    // is still going on.
    InventoryItemInstance* item = AddItem(definition, clampLevel(saved.level, where), saved.quantity);
    if (!item) continue;
    if (!saved.uniqueId.empty()) {
      // A malformed or repeated id is ignored, and the item keeps the GUID from its constructor.
      // Two separate swords stored with one id thus end up with two. The last comparison lets an
      // entry through when it merged into the very stack that already has this id.
      if (!InventoryItemInstance::IsWellFormedId(saved.uniqueId) ||
          (ids.count(saved.uniqueId) && item->uniqueId != saved.uniqueId))
        Log::Warning("InventoryManager: " + where + " has an unusable id '" + saved.uniqueId + "'; it gets a new one",
                     &gameObject());
      else
        item->uniqueId = saved.uniqueId;
    }
    // Records the id the item ended up with, whether stored or new, so later entries are checked
    // against what is in use.
    ids.insert(item->uniqueId);
    item->SetEnhancementLevel(clampEnhancement(saved.enhancementLevel, where));
    if (item->IsKey()) {
      item->hasKeyAffixes = true;
      // The stored affixes replace whatever the key holds, and only numbers KeyAffixDatabase knows
      // are cast back and kept.
      item->positiveKeyAffixes.clear();
      item->negativeKeyAffixes.clear();
      for (int v : saved.positiveAffixes) {
        auto affix = static_cast<PositiveKeyAffix>(v);
        if (KeyAffixDatabase::IsKnown(affix)) item->positiveKeyAffixes.push_back(affix);
        else Log::Warning("InventoryManager: " + where + " has no positive affix " + std::to_string(v) + "; dropped", &gameObject());
      }
      for (int v : saved.negativeAffixes) {
        auto affix = static_cast<NegativeKeyAffix>(v);
        if (KeyAffixDatabase::IsKnown(affix)) item->negativeKeyAffixes.push_back(affix);
        else Log::Warning("InventoryManager: " + where + " has no negative affix " + std::to_string(v) + "; dropped", &gameObject());
      }
    }
  }
  for (size_t i = 0; i < saveData->equippedItems.size(); ++i) {
    const EquippedItemSaveData& saved = saveData->equippedItems[i];
    const std::string where = "equipped entry " + std::to_string(i) + " '" + saved.itemID + "'";
    const ItemData* definition = itemDatabase->GetItemByID(saved.itemID);
    if (!definition) {
      Log::Warning("InventoryManager: " + where + " names no known item; kept aside and saved back unchanged",
                   &gameObject());
      unknownEquipped_.push_back(saved);
      continue;
    }
    // The stored slot has to agree with the definition's own. If an item has become gear for
    // another slot since the save, wearing it would take a place the save never gave it.
    if (static_cast<int>(definition->equipSlot) != saved.slot || definition->equipSlot == EquipmentSlotType::None) {
      Log::Warning("InventoryManager: " + where + " is stored in slot " + std::to_string(saved.slot) +
                       " but is worn in another; dropped",
                   &gameObject());
      continue;
    }
    auto item = std::make_shared<InventoryItemInstance>(definition, clampLevel(saved.level, where), 1);
    item->SetEnhancementLevel(clampEnhancement(saved.enhancementLevel, where));
    // Placed in the map directly, so neither the bag nor OnEquipmentChanged is involved, and the
    // hero is not refreshed here. If two entries name the same slot, the later one replaces the
    // earlier.
    equippedItems[definition->equipSlot] = std::move(item);
  }
}

void InventoryManager::SaveInventoryData() {
  // Before the store is initialised nothing is written.
  if (!VoziDAZLoader::isVoziDAZInitialized) return;
  VoziDAZ::SetString("InventoryManagerData", GetSaveData().ToJson().dump(), false);
  std::string potion;
  // Both potion keys are written even when no potion is active, which overwrites the record of an
  // earlier one.
  if (currentActivePotion) {
    nlohmann::ordered_json j;
    j["itemID"] = currentActivePotion->itemID;
    j["itemName"] = currentActivePotion->itemName;
    j["potionType"] = static_cast<int>(currentActivePotion->potionType);
    j["potionSize"] = static_cast<int>(currentActivePotion->potionSize);
    potion = j.dump();
  }
  VoziDAZ::SetString("ActivePotionData_V2", potion, false);
  VoziDAZ::SetString("ActivePotionExpirationUnix_V2", std::to_string(activePotionExpirationTimeUnix), false);
}

// ================================================================ the first-launch kit

void InventoryManager::GrantStartingEquipment() {
  // The sword comes before the shield because RequestEquipToggle refuses a shield while no sword
  // is worn. Each piece goes through the bag first, since EquipItem takes its items from there.
  for (const ItemData* item : {startHelmet, startChest, startSword, startShield, startCape}) {
    if (!item) continue;
    if (InventoryItemInstance* owned = AddItem(item, 1, 1)) RequestEquipToggle(owned);
  }
  const ItemData* potion = itemDatabase ? itemDatabase->GetItemByID("HealthPotion_Small") : nullptr;
  if (!potion) {
    Log::Warning("InventoryManager: no \"HealthPotion_Small\" in the item registry; the kit has no potions", &gameObject());
    return;
  }
  // Adding single units works either way: a stackable potion ends as one stack of 10, one that
  // does not stack as ten entries.
  for (int i = 0; i < 10; ++i) AddItem(potion, 1, 1);
}

}  // namespace game
