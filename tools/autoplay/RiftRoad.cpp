/*
 * Carries out a chain of hub errands for the auto player: craft and wear a bow and, in the rift
 * plan, also upgrade it, brew and drink a potion, craft a key and open a rift with it. Install
 * hooks a callback into the player, and each call runs Think, a state machine that does the work
 * of step_ and returns, so the game can advance between calls. Items are made and used through the
 * windows' buttons, and most steps then check the inventory or window for the effect. Steps pass
 * items on by id in bowId_ and potionId_, and a failure travels back as text in failure_.
 */
#include "tools/autoplay/RiftRoad.hpp"

#include <cstdio>

#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "game/content/HubContent.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/Vault.hpp"
#include "game/items/Data/PotionData.hpp"
#include "game/items/Data/ResourceData.hpp"
#include "game/items/Data/WeaponData.hpp"
#include "game/items/Inventory/InventoryManager.hpp"
#include "game/items/ResourceManager.hpp"
#include "game/items/UI/CraftingUIController.hpp"
#include "game/items/UI/CraftingWindow.hpp"
#include "game/items/UI/InventorySlotUI.hpp"
#include "game/items/UI/ItemInfoPanelUI.hpp"
#include "game/items/UI/KeyCraftingUIController.hpp"
#include "game/items/UI/NewItemPopupController.hpp"
#include "game/items/UI/PotionCraftingUIController.hpp"
#include "game/items/UI/PotionCraftingWindow.hpp"
#include "game/world/Buildings.hpp"
#include "game/world/PortalModeSelect.hpp"
#include "game/world/UI/ModeSelectUI.hpp"
#include "tools/autoplay/AutoPlayer.hpp"
#include "tools/autoplay/HeadlessGame.hpp"
#include "tools/autoplay/ItemRoad.hpp"

namespace autoplay {

namespace {

// True means only that the button could be pressed and was, not that the press had the wanted
// effect. Callers that depend on the effect check it afterwards, for example by counting items.
bool Press(engine::Button* button) {
  if (!button || !button->isActiveAndEnabled() || !button->IsInteractable()) return false;
  button->Press();
  return true;
}

bool Press(const engine::Ref<engine::Button>& button) { return Press(button.Get()); }

bool Shown(const engine::Ref<engine::GameObject>& object) { return object && object->activeInHierarchy(); }

// An owned entry by its id, worn or in the bag.
game::InventoryItemInstance* Owned(const std::string& uniqueId) {
  game::InventoryManager* inventory = game::InventoryManager::Instance();
  if (!inventory || uniqueId.empty()) return nullptr;
  for (const auto& [slot, item] : inventory->equippedItems)
    if (item && item->uniqueId == uniqueId) return item.get();
  for (const auto& item : inventory->inventoryItems)
    if (item && item->uniqueId == uniqueId) return item.get();
  return nullptr;
}

// "Iron Ore 4/9, Powder 2/3": what a recipe asks against what is owned.
std::string Wallet() {
  std::string out = "gold " + std::to_string(game::Vault::gold);
  if (game::ResourceManager* resources = game::ResourceManager::Instance())
    for (int i = 0; i < game::ResourceTypeCount; ++i)
      if (const int n = resources->GetResource(static_cast<game::ResourceType>(i)); n > 0)
        out += std::string(", ") + game::ResourceTypeName(static_cast<game::ResourceType>(i)) + " " + std::to_string(n);
  return out;
}

// Opens the inventory, presses the item's slot and the item panel's main button (Equip or Use).
bool UseThroughWindow(game::InventoryItemInstance* item, std::string* why) {
  game::InventoryManager* inventory = game::InventoryManager::Instance();
  if (!inventory || !item) return false;
  if (!inventory->isInventoryOpen && !Press(inventory->inventoryButton)) {
    *why = "the inventory button does not open the window";
    return false;
  }
  // Switches to the tab with all items first, so that the slot search does not depend on the tab
  // left open earlier.
  inventory->SetTabAll();
  game::InventorySlotUI* slot = nullptr;
  for (game::InventorySlotUI* s : inventory->GridSlots())
    if (s->RepresentedItemInstance().get() == item) slot = s;
  game::ItemInfoPanelUI* panel = game::ItemInfoPanelUI::Instance();
  // The order of this chain matters: the slot press brings up the panel for this item, and only
  // then can the panel be tested and its main button pressed.
  bool used = slot && Press(slot->slotButton) && panel && panel->IsVisible() && Press(panel->equipButton);
  if (!used) *why = "the item has no slot or the item panel no Use button";
  if (panel && panel->IsVisible()) Press(panel->closeButton);
  // Falls back on toggling if the close button cannot be pressed.
  if (inventory->isInventoryOpen && !Press(inventory->buttonClose)) inventory->ToggleInventory();
  return used;
}

}  // namespace


void RiftRoad::Install(AutoPlayer& player) {
  // The callback captures this, so the RiftRoad must outlive the player's use of it.
  AutoPlayer::RoadStep step = [this](std::optional<engine::Vector2> hero, const std::function<void(engine::Vector2)>& walkTo,
                                     const std::function<void()>& stop, std::string* why) {
    switch (Think(hero, walkTo, stop)) {
      case Result::Busy: return AutoPlayer::Road::Busy;
      case Result::RiftStarted: return AutoPlayer::Road::Battle;
      case Result::Done: return AutoPlayer::Road::Done;
      case Result::Failed: *why = failure_; return AutoPlayer::Road::Failed;
    }
    return AutoPlayer::Road::Busy;
  };
  // The plan chooses the hook: the rift plan runs as the player's hub road, the other one before
  // the arena.
  if (plan_ == Plan::Rift) player.hubRoad = step;
  else player.beforeArena = step;
}

// Think's callers get the text through failure_. Visit and the walking steps also read an empty
// failure_ as "still on the way", so it must stay empty until something has really failed.
RiftRoad::Result RiftRoad::Fail(const std::string& why) {
  failure_ = why;
  return Result::Failed;
}

void RiftRoad::Say(const std::string& line) {
  lines_.push_back(line);
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

// Called again and again until it returns true, which happens once the building's control has been
// pressed. False means either still walking or failed, and the caller tells the two apart by
// failure_.
bool RiftRoad::Visit(const char* building, engine::Vector2 hero, const std::function<void(engine::Vector2)>& walkTo,
                     const std::function<void()>& stop) {
  game::Buildings* area = nullptr;
  for (game::Buildings* b : game_.world().FindAll<game::Buildings>())
    if (b->gameObject().name == building) area = b;
  if (!area) {
    failure_ = std::string("the hub has no ") + building;
    return false;
  }
  engine::GameObject* control = area->button.Get();
  // The control's visibility serves as the sign of arrival, so no distance is measured. The hero
  // is stopped before the press so that he does not walk on while the window is open.
  if (control && control->activeInHierarchy()) {
    stop();
    if (!Press(control->GetComponent<engine::Button>())) failure_ = std::string("the ") + building + "'s control cannot be pressed";
    return failure_.empty();
  }
  (void)hero;
  const engine::Vector3 at = area->transform().position();
  walkTo({at.x, at.y});
  return false;
}

// True means that no popup is in the way any more. The 0.4 seconds count from stepSince_, so the
// popup steps have to be entered through next: entered at 10.0 s, the first press comes at 10.4 s
// or later.
bool RiftRoad::ClosePopup(float now) {
  game::NewItemPopupController* popup = game::NewItemPopupController::Instance();
  if (!popup || !popup->IsShown()) return true;
  if (now - stepSince_ < 0.4f) return false;  // it takes input once its fade is done
  Press(popup->closeButton);
  return !popup->IsShown();
}

RiftRoad::Result RiftRoad::Think(std::optional<engine::Vector2> hero, const std::function<void(engine::Vector2)>& walkTo,
                                 const std::function<void()>& stop) {
  // Time is derived from the frame count, so the limits below do not depend on how fast the
  // machine runs the game.
  const float now = static_cast<float>(game_.frames()) * HeadlessGame::kFrameSeconds;
  if (since_ < 0) since_ = now;
  // One limit of 180 game seconds covers the whole chain, counted from the first call. The two end
  // states are exempt, so a finished road cannot fail later while the game goes on.
  if (step_ != Step::Started && step_ != Step::Done && now - since_ > 180)
    return Fail("the crafting road took over three minutes of game time");
  // Without a hero the road just waits, though the time limit above still runs.
  if (!hero) return Result::Busy;
  game::InventoryManager* inventory = game::InventoryManager::Instance();
  if (!inventory) return Fail("no inventory");
  // Restarts the step's clock and returns Busy, so the new step begins with the next call and not
  // within this one.
  auto next = [&](Step step) {
    step_ = step;
    stepSince_ = now;
    return Result::Busy;
  };
  switch (step_) {
    case Step::ToForge:
      if (Visit(game::CraftingWindow::ForgeBuildingName, *hero, walkTo, stop)) return next(Step::Craft);
      return failure_.empty() ? Result::Busy : Result::Failed;
    case Step::Craft: {
      game::CraftingUIController* forge = game::CraftingUIController::Instance();
      if (!forge || !forge->IsOpen()) return Fail("the Forge's control does not open the crafting window");
      const std::string before = Wallet();
      // Category, weapon kind and rarity are pressed in this order, and the cost is read only
      // afterwards, because it belongs to the recipe then selected.
      if (!Press(forge->weaponCategoryButton) || !Press(forge->weaponCategoryButtons[game::WeaponCategory::Bow]) ||
          !Press(forge->weaponRarityButtons[game::Rarity::Common]))
        return Fail("the Forge's weapon, bow or common controls cannot be pressed");
      const int gold = forge->currentCraftGoldCost;
      const size_t owned = inventory->inventoryItems.size();
      // In the bow-only plan a bow that cannot be paid for is no failure: the road ends as done
      // and the arena goes ahead. In the rift plan the same state fails at the craft press below.
      if (plan_ == Plan::BowOnly && !forge->weaponCraftButton->IsInteractable()) {
        Say("forge: a common bow costs " + std::to_string(gold) + " gold and its resources, more than the player has (" +
            before + "); the arena is fought without one");
        Press(forge->closeCraftingWindowButton);
        step_ = Step::Done;
        return Result::Done;
      }
      if (!Press(forge->weaponCraftButton))
        return Fail("a common bow costs " + std::to_string(gold) + " gold and its resources; the player has " + before);
      // The craft must add exactly one entry, for example 5 to 6, and the new one is taken from
      // the back of the list. The cast then proves that it is a bow; it gives null for an item
      // that is no weapon.
      if (inventory->inventoryItems.size() != owned + 1) return Fail("the Forge's craft button made nothing");
      game::InventoryItemInstance* bow = inventory->inventoryItems.back().get();
      const auto* weapon = dynamic_cast<const game::WeaponData*>(bow->itemTypeData);
      if (!weapon || weapon->category != game::WeaponCategory::Bow) return Fail("the Forge made something else than a bow");
      bowId_ = bow->uniqueId;
      Say("forge: crafted " + bow->GetDisplayName() + " (common bow, " + std::to_string(gold) + " gold; before: " + before +
          ")");
      return next(Step::CraftPopup);
    }
    case Step::CraftPopup: {
      if (!ClosePopup(now)) return Result::Busy;
      if (game::CraftingUIController* forge = game::CraftingUIController::Instance()) Press(forge->closeCraftingWindowButton);
      return next(Step::EquipBow);
    }
    case Step::EquipBow: {
      game::InventoryItemInstance* bow = Owned(bowId_);
      std::string why;
      if (!bow || !ItemRoad::EquipThroughWindow(bow, &why)) return Fail("could not wear the crafted bow: " + why);
      Say("inventory: wore " + bow->GetDisplayName() + " through the item panel");
      // The bow-only plan ends here; what follows belongs to the rift plan.
      if (plan_ == Plan::BowOnly) {
        step_ = Step::Done;
        return Result::Done;
      }
      return next(Step::ToForgeAgain);
    }
    case Step::ToForgeAgain:
      if (Visit(game::CraftingWindow::ForgeBuildingName, *hero, walkTo, stop)) return next(Step::Upgrade);
      return failure_.empty() ? Result::Busy : Result::Failed;
    case Step::Upgrade: {
      game::CraftingUIController* forge = game::CraftingUIController::Instance();
      game::InventoryItemInstance* bow = Owned(bowId_);
      if (!forge || !forge->IsOpen() || !bow) return Fail("the Forge does not open again");
      if (!Press(forge->upgradeTabButton)) return Fail("the Forge's Upgrade tab cannot be pressed");
      // Relies on the bow being worn, which is why the equip step comes before the second visit to
      // the Forge.
      if (forge->selectedItemForUpgrade.get() != bow) return Fail("the Upgrade tab does not choose the worn bow first");
      const std::string before = Wallet();
      // Read before the press, so that the message gives the price of this upgrade.
      const int gold = forge->currentUpgradeGoldCost;
      if (!Press(forge->upgradeButton))
        return Fail("upgrading the bow costs " + std::to_string(gold) + " gold and its resources; the player has " + before);
      if (bow->EnhancementLevel != 1) return Fail("the upgrade button left the bow at +" + std::to_string(bow->EnhancementLevel));
      Say("forge: upgraded " + bow->GetDisplayName() + " to +1 on the Upgrade tab (" + std::to_string(gold) +
          " gold; before: " + before + ")");
      Press(forge->closeCraftingWindowButton);
      return next(Step::ToAlchemist);
    }
    case Step::ToAlchemist:
      if (Visit(game::PotionCraftingWindow::AlchemistBuildingName, *hero, walkTo, stop)) return next(Step::Brew);
      return failure_.empty() ? Result::Busy : Result::Failed;
    case Step::Brew: {
      game::PotionCraftingUIController* alchemist = game::PotionCraftingUIController::Instance();
      if (!alchemist || !alchemist->IsOpen()) return Fail("the Alchemist's control does not open the potion window");
      // Takes the potion the window has selected on opening and chooses none itself; the road only
      // insists that it is a small one.
      const game::PotionData* potion = alchemist->selectedPotionData;
      if (!potion || potion->potionSize != game::PotionSize::Small) return Fail("the potion window does not open on a small potion");
      const std::string before = Wallet();
      const int gold = alchemist->currentRecipe ? alchemist->currentRecipe->goldCost : 0;
      if (!Press(alchemist->craftButton))
        return Fail("brewing " + potion->itemName + " costs " + std::to_string(gold) + " gold and its resources; the player has " +
                    before);
      // This is the id of the potion type, not of one entry, so the drinking step accepts an entry
      // of the same kind that was already owned.
      potionId_ = potion->itemID;
      Say("alchemist: brewed " + potion->itemName + " (" + std::to_string(gold) + " gold; before: " + before + ")");
      return next(Step::BrewPopup);
    }
    case Step::BrewPopup: {
      if (!ClosePopup(now)) return Result::Busy;
      if (game::PotionCraftingUIController* alchemist = game::PotionCraftingUIController::Instance())
        Press(alchemist->closeButton);
      return next(Step::Drink);
    }
    case Step::Drink: {
      game::InventoryItemInstance* potion = nullptr;
      for (const auto& item : inventory->inventoryItems)
        if (item && item->itemTypeData && item->itemTypeData->itemID == potionId_) potion = item.get();
      std::string why;
      if (!potion) return Fail("the brewed potion is not in the inventory");
      // Copied before drinking, since the entry may be used up and potion must not be read after
      // that.
      const std::string name = potion->itemTypeData->itemName;
      if (!UseThroughWindow(potion, &why)) return Fail("could not drink " + name + ": " + why);
      if (!inventory->currentActivePotion || inventory->currentActivePotion->itemID != potionId_)
        return Fail(name + " does not run after drinking it");
      // Whole minutes from an integer division, so 1800 seconds would read 30. It prints 0 when no
      // expiry time is set.
      Say("inventory: drank " + name + " through the item panel (" +
          std::to_string(inventory->activePotionExpirationTimeUnix > 0 ? game::InventoryManager::PotionDurationSeconds / 60 : 0) +
          " minutes)");
      return next(Step::Keys);
    }
    case Step::Keys: {
      stop();
      game::KeyCraftingUIController* keys = game::KeyCraftingUIController::Instance();
      engine::GameObject* open = game_.world().Find("RiftKeysButton");
      if (!keys || !open || !Press(open->GetComponent<engine::Button>()) || !keys->IsOpen())
        return Fail("the Keys button does not open the key window");
      if (keys->spawnedTierButtons.empty()) return Fail("the key window offers no tier");
      Press(keys->spawnedTierButtons[0]->GetComponent<engine::Button>());
      const std::string before = Wallet();
      // Adds one for each key. The count after the press must be exactly one higher, which also
      // ensures that the search below finds a key; it keeps the last one in the list as the
      // crafted key.
      size_t owned = 0;
      for (const auto& item : inventory->inventoryItems) owned += item && item->IsKey();
      if (!Press(keys->craftKeyButton)) return Fail("the first key tier cannot be paid; the player has " + before);
      size_t now_owned = 0;
      for (const auto& item : inventory->inventoryItems) now_owned += item && item->IsKey();
      if (now_owned != owned + 1) return Fail("the key window's craft button made no key");
      const game::InventoryItemInstance* key = nullptr;
      for (const auto& item : inventory->inventoryItems)
        if (item && item->IsKey()) key = item.get();
      Say("keys: crafted " + key->itemTypeData->itemName + " of level " + std::to_string(key->level) + " with " +
          std::to_string(key->positiveKeyAffixes.size()) + " positive and " + std::to_string(key->negativeKeyAffixes.size()) +
          " negative affixes (before: " + before + ")");
      return next(Step::KeysPopup);
    }
    case Step::KeysPopup: {
      if (!ClosePopup(now)) return Result::Busy;
      if (game::KeyCraftingUIController* keys = game::KeyCraftingUIController::Instance()) Press(keys->closeKeyCraftingButton);
      return next(Step::Sword);
    }
    case Step::Sword: {
      // The rift is fought as the expeditions were, with the strongest sword and the shield.
      game::InventoryItemInstance* sword = nullptr;
      // Starts below zero so that a sword with 0 damage can still be chosen. On equal damage the
      // earlier sword stays, and without a sword the step goes on with what is worn.
      float best = -1;
      for (const auto& item : inventory->inventoryItems) {
        const auto* weapon = item ? dynamic_cast<const game::WeaponData*>(item->itemTypeData) : nullptr;
        if (!weapon || weapon->category != game::WeaponCategory::Sword) continue;
        if (const float d = item->GetEffectiveStats().Get(game::StatType::Damage); d > best) {
          best = d;
          sword = item.get();
        }
      }
      std::string why;
      if (sword && !ItemRoad::EquipThroughWindow(sword, &why)) return Fail("could not wear the sword again: " + why);
      if (!inventory->GetItemInSlot(game::EquipmentSlotType::Shield))
        for (const auto& item : inventory->inventoryItems)
          if (item && item->itemTypeData && item->itemTypeData->equipSlot == game::EquipmentSlotType::Shield) {
            // The loop has to end right after this call, because equipping may take the item out
            // of the list it walks over. The result is not checked, so the road goes on without a
            // shield.
            ItemRoad::EquipThroughWindow(item.get());
            break;
          }
      return next(Step::ToPortal);
    }
    case Step::ToPortal: {
      game::PortalModeSelect* portal = game::PortalModeSelect::instance();
      game::ModeSelectUI* window = game::ModeSelectUI::instance();
      if (!portal || !window) return Fail("the hub has no portal or mode window");
      // The open window is tested before the portal's control. The press below returns Busy, and
      // it is a later call that finds the window open and moves on.
      if (Shown(window->modeSelectPanel)) return next(Step::ModeWindow);
      if (Shown(portal->buttonPortal)) {
        stop();
        Press(portal->buttonPortal->GetComponent<engine::Button>());
        return Result::Busy;
      }
      // Reached only while neither the window nor the control is shown, so the 60 seconds limit
      // the walk to the portal.
      if (now - stepSince_ > 60) return Fail("the portal's control does not show");
      walkTo({game::HubContent::PortalX, game::HubContent::PortalY - 0.2f});
      return Result::Busy;
    }
    // Does one action per call: open the key panel, choose a key, then start. Busy in between lets
    // the window react, and the next call decides by what is shown or selected.
    case Step::ModeWindow: {
      stop();
      game::ModeSelectUI* ui = game::ModeSelectUI::instance();
      if (!ui) return Fail("the mode window went away");
      if (!Shown(ui->keyModePanel)) {
        if (!Press(ui->buttonRift)) return Fail("the rift cannot be chosen in the mode window (is \"FEATURE_RIFT_MODE\" unlocked?)");
        return Result::Busy;
      }
      engine::GameObject* list = ui->keyListContentTransform.Get();
      if (!ui->selectedKeyInstance) {
        // Picks the first active row and skips inactive children. If there is none, row stays null
        // and Press reports it as a failure.
        engine::Button* row = nullptr;
        if (list)
          for (engine::Transform* child : list->transform().children())
            if (!row && child->gameObject().activeSelf()) row = child->gameObject().GetComponentInChildren<engine::Button>(true);
        if (!Press(row)) return Fail("the mode window lists no key to choose");
        return Result::Busy;
      }
      // Level and name are read before the start button is pressed, as the key may be spent by it.
      riftLevel_ = ui->selectedKeyInstance->level;
      const std::string name = ui->selectedKeyInstance->itemTypeData->itemName;
      if (!Press(ui->activateKeyButton)) return Fail("the mode window's rift start cannot be pressed");
      Say("rift: opened with " + name + " of level " + std::to_string(riftLevel_) + " through the mode window");
      // Set directly, since no further step follows. RiftStarted is returned just this once; a
      // later call finds Started and returns Done.
      step_ = Step::Started;
      return Result::RiftStarted;
    }
    case Step::Started:
    case Step::Done:
      return Result::Done;
  }
  return Result::Busy;
}

}  // namespace autoplay
