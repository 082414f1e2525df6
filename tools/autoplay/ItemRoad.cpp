/*
 * Drives the hub's inventory and shop windows by pressing their own buttons and checks the effect
 * of each action on the game's state. Think is called once per hub frame and advances a small
 * state machine: the inventory work is done within one frame, then the hero walks to the Shop,
 * buys one offer and closes the popup and the window. A failed check ends the road with a reason
 * in failure_. The id of the bought offer goes to a small file in the run's folder, which
 * CheckBoughtOfferAfterRestart reads in the restarted game.
 */
#include "tools/autoplay/ItemRoad.hpp"

#include <cstdio>
#include <fstream>

#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "game/characters/CharacterBuilder.hpp"
#include "game/characters/Player/CharacterControls.hpp"
#include "game/content/HubContent.hpp"
#include "game/core/FeatureUnlockManager.hpp"
#include "game/core/Vault.hpp"
#include "game/items/Inventory/InventoryManager.hpp"
#include "game/items/Shop/ShopManager.hpp"
#include "game/items/UI/InventorySlotUI.hpp"
#include "game/items/UI/ItemInfoPanelUI.hpp"
#include "game/items/UI/NewItemPopupController.hpp"
#include "game/items/UI/ShopUIManager.hpp"
#include "game/items/UI/ShopWindow.hpp"
#include "game/quests/QuestTutorialSystem/QuestManager.hpp"
#include "game/world/Buildings.hpp"
#include "tools/autoplay/HeadlessGame.hpp"

namespace autoplay {

namespace {

// Refuses a button that is missing, disabled or not interactable, as a player could not press it
// either. True means only that the press was delivered, so callers check its effect separately.
bool Press(engine::Button* button) {
  if (!button || !button->isActiveAndEnabled() || !button->IsInteractable()) return false;
  button->Press();
  return true;
}

// Joins the six visible parts into one string, so a change in any of them shows up in a plain
// string comparison.
std::string Look(const game::CharacterBuilder& b) {
  return "helmet " + b.Helmet + ", armour " + b.Armor + ", weapon " + b.Weapon + ", shield " + b.Shield + ", cape " +
         b.Cape + ", back " + b.Back;
}

game::CharacterBuilder* HeroLook(engine::World& world) {
  auto* hero = world.FindFirst<game::CharacterControls>();
  return hero ? hero->characterBuilder.Get() : nullptr;
}

// Matches by address, not by item id, so two copies of the same item are told apart. Null means
// that no slot in the grid currently represents this item.
game::InventorySlotUI* SlotOf(game::InventoryManager& inventory, const game::InventoryItemInstance* item) {
  for (game::InventorySlotUI* slot : inventory.GridSlots())
    if (slot->RepresentedItemInstance().get() == item) return slot;
  return nullptr;
}

// Tests the open flag again after the press, because a delivered press does not prove that the
// window opened.
bool OpenInventory(game::InventoryManager& inventory) {
  if (inventory.isInventoryOpen) return true;
  return Press(inventory.inventoryButton.Get()) && inventory.isInventoryOpen;
}

// Toggles the window directly only when the close button cannot be pressed. A press that goes
// through but leaves the window open is not corrected here, which lets DoInventory report it.
void CloseInventory(game::InventoryManager& inventory) {
  if (inventory.isInventoryOpen && !Press(inventory.buttonClose.Get())) inventory.ToggleInventory();
}

}  // namespace

bool ItemRoad::EquipThroughWindow(game::InventoryItemInstance* item, std::string* why) {
  game::InventoryManager* inventory = game::InventoryManager::Instance();
  // Every early exit goes through here, so the window does not stay open behind a failure. The
  // inventory itself may be the missing part, hence the null test.
  auto fail = [&](const char* reason) {
    if (why) *why = reason;
    if (inventory) CloseInventory(*inventory);
    return false;
  };
  if (!inventory || !item) return fail("no inventory");
  if (!OpenInventory(*inventory)) return fail("the inventory button does not open the window");
  game::InventorySlotUI* slot = SlotOf(*inventory, item);
  // The selected tab may have no slot for the item, so the search is repeated with all items
  // shown.
  if (!slot) {
    inventory->SetTabAll();
    slot = SlotOf(*inventory, item);
  }
  if (!slot || !Press(slot->slotButton.Get())) return fail("the item has no pressable slot");
  game::ItemInfoPanelUI* panel = game::ItemInfoPanelUI::Instance();
  if (!panel || !panel->IsVisible()) return fail("the item panel did not open");
  if (!Press(panel->equipButton.Get())) return fail("the item panel has no Equip button");
  // The panel may still be open after Equip, so it is closed before the window behind it.
  if (panel->IsVisible()) Press(panel->closeButton.Get());
  CloseInventory(*inventory);
  // The final answer comes from the inventory's state, not from the presses. A false result here
  // leaves `why` untouched.
  return inventory->IsEquipped(item);
}

ItemRoad::Result ItemRoad::Fail(const std::string& why) {
  failure_ = why;
  return Result::Failed;
}

// Runs the whole inventory visit in one call: open, equip, sell, close, then print one summary
// line. The line is printed only if every part succeeded; otherwise failure_ holds the reason,
// except when the inventory or the hero is missing, for which Think supplies a general text.
bool ItemRoad::DoInventory() {
  game::InventoryManager* inventory = game::InventoryManager::Instance();
  game::CharacterBuilder* look = HeroLook(game_.world());
  if (!inventory || !look) return false;
  if (!OpenInventory(*inventory)) {
    failure_ = "the inventory button does not open the window (is \"InventoryButtonFeature\" unlocked?)";
    return false;
  }
  std::string line = "inventory: opened with its button";
  // A looted piece for a free slot or a better one: the highest level of what is not a weapon.
  game::InventoryItemInstance* piece = nullptr;
  for (const auto& item : inventory->inventoryItems) {
    const game::ItemData* d = item ? item->itemTypeData : nullptr;
    if (!d || !d->IsEquipment() || d->equipSlot == game::EquipmentSlotType::Weapon) continue;
    // A shield is considered only while a sword is worn.
    if (d->equipSlot == game::EquipmentSlotType::Shield && !inventory->IsWeaponSwordEquipped()) continue;
    // A copy of what is worn there would not change the hero's look.
    if (const game::InventoryItemInstance* worn = inventory->GetItemInSlot(d->equipSlot);
        worn && worn->itemTypeData && worn->itemTypeData->itemID == d->itemID)
      continue;
    // The strict comparison keeps the first of several pieces with equal level: levels 2, 5, 5
    // pick the second one.
    if (!piece || item->level > piece->level) piece = item.get();
  }
  // With no candidate left, any equipment will do, weapons included; the last one in the list
  // wins.
  if (!piece)
    for (const auto& item : inventory->inventoryItems)
      if (item && item->itemTypeData && item->itemTypeData->IsEquipment()) piece = item.get();
  if (piece) {
    const std::string before = Look(*look);
    const std::string name = piece->GetDisplayName();
    game::InventorySlotUI* slot = SlotOf(*inventory, piece);
    game::ItemInfoPanelUI* panel = game::ItemInfoPanelUI::Instance();
    // The order of these tests matters: pressing the slot is what brings up the panel, so its
    // visibility and its Equip button can only be tested afterwards.
    if (!slot || !Press(slot->slotButton.Get()) || !panel || !panel->IsVisible() || !Press(panel->equipButton.Get())) {
      failure_ = "could not equip " + name + " through the item panel";
      return false;
    }
    if (!inventory->IsEquipped(piece)) {
      failure_ = name + " is not worn after its Equip button";
      return false;
    }
    const std::string after = Look(*look);
    // The look is read from the same builder before and after, so equal strings mean that the
    // equipped piece did not reach the hero's appearance.
    if (after == before) {
      failure_ = "the hero looks the same after putting on " + name;
      return false;
    }
    line += "; equipped " + name + " through the item panel (looks: " + before + " -> " + after + ")";
  } else {
    line += "; no looted piece to equip";
  }
  // Another piece (or any other item that pays) is sold.
  inventory->SetTabAll();
  game::InventoryItemInstance* sale = nullptr;
  // There is no break, so the last equipment with a sale value above zero is chosen. Unlike the
  // first equip search, this one accepts weapons.
  for (const auto& item : inventory->inventoryItems)
    if (item && item->itemTypeData && item->itemTypeData->IsEquipment() && game::ItemInfoPanelUI::SaleValue(item.get()) > 0)
      sale = item.get();
  if (sale) {
    // Name, price and gold are taken before the press, because `sale` is a raw pointer that should
    // not be relied on once the item is sold.
    const std::string name = sale->GetDisplayName();
    const int price = game::ItemInfoPanelUI::SaleValue(sale);
    const int before = game::Vault::gold;
    game::InventorySlotUI* slot = SlotOf(*inventory, sale);
    game::ItemInfoPanelUI* panel = game::ItemInfoPanelUI::Instance();
    if (!slot || !Press(slot->slotButton.Get()) || !panel || !Press(panel->sellButton.Get())) {
      failure_ = "could not sell " + name + " through the item panel";
      return false;
    }
    // The gold must rise by exactly the quoted value: 200 gold and a price of 35 must end at 235.
    if (game::Vault::gold != before + price) {
      failure_ = "selling " + name + " for " + std::to_string(price) + " took gold from " + std::to_string(before) +
                 " to " + std::to_string(game::Vault::gold);
      return false;
    }
    line += "; sold " + name + " for " + std::to_string(price) + " gold (gold " + std::to_string(before) + " -> " +
            std::to_string(game::Vault::gold) + ")";
  } else {
    line += "; nothing else to sell";
  }
  CloseInventory(*inventory);
  // Catches a close button that accepts the press but leaves the window open.
  if (inventory->isInventoryOpen) {
    failure_ = "the inventory's close button does not close it";
    return false;
  }
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
  return true;
}

ItemRoad::Result ItemRoad::Think(std::optional<engine::Vector2> hero, const std::function<void(engine::Vector2)>& walkTo,
                                 const std::function<void()>& stop) {
  engine::World& world = game_.world();
  // Game time is derived from the frame count, so the limits below do not depend on how fast the
  // machine runs: 120 seconds are 7200 frames.
  const float now = static_cast<float>(game_.frames()) * HeadlessGame::kFrameSeconds;
  // A negative value marks a road not yet started, so the clock begins with the first call.
  if (since_ < 0) since_ = now;
  if (now - since_ > 120) return Fail("the item road took over two minutes of game time");
  // Without a hero nothing can be done this frame, but the two-minute limit above keeps running.
  if (!hero) return Result::Busy;
  switch (step_) {
    case Step::Inventory:
      stop();
      // DoInventory either completes or ends the road; it is not retried on the next frame.
      if (!DoInventory()) return Fail(failure_.empty() ? "the inventory window could not be used" : failure_);
      step_ = Step::WalkToShop;
      return Result::Busy;
    case Step::WalkToShop: {
      game::Buildings* shopArea = nullptr;
      for (game::Buildings* b : world.FindAll<game::Buildings>())
        if (b->gameObject().name == game::ShopWindow::ShopBuildingName) shopArea = b;
      if (!shopArea) return Fail("the hub has no Shop");
      engine::GameObject* control = shopArea->button.Get();
      // The building's control being active is the sign that the hero has arrived; until then the
      // walk order is renewed each frame.
      if (control && control->activeInHierarchy()) {
        stop();
        game::ShopManager* shop = game::ShopManager::Instance();
        // The hero is already halted here and waits at the control until the stock exists, because
        // the next step reads the offers at once.
        if (!shop || !shop->isShopLogicInitialized) return Result::Busy;  // its stock comes 1.5 s after the load
        if (!Press(control->GetComponent<engine::Button>())) return Fail("the Shop's control cannot be pressed");
        step_ = Step::Shop;
        return Result::Busy;
      }
      const engine::Vector3 at = shopArea->transform().position();
      walkTo({at.x, at.y});
      return Result::Busy;
    }
    case Step::Shop: {
      game::ShopUIManager* ui = game::ShopUIManager::Instance();
      game::ShopManager* shop = game::ShopManager::Instance();
      // The window is expected to be open by the frame after the press; there is no waiting for
      // it.
      if (!ui || !ui->IsOpen() || !shop) return Fail("the Shop's control does not open the shop window");
      game::ShopSlotUI* cheapest = nullptr;
      int cheapestPrice = 0;
      for (const auto& ref : ui->instantiatedSlots) {
        game::ShopSlotUI* slot = ref.Get();
        // Whether an offer is affordable is read from its buy button, not worked out from the
        // gold.
        if (!slot || !slot->buyButton || !slot->buyButton->IsInteractable()) continue;
        // The price comes from the text on screen; a missing text, or one that does not start with
        // a number, counts as 0.
        const int price = slot->priceText ? std::atoi(slot->priceText->text.c_str()) : 0;
        if (!cheapest || price < cheapestPrice) {
          cheapest = slot;
          cheapestPrice = price;
        }
      }
      std::string line = "shop: walked into the Shop (" + std::to_string(ui->instantiatedSlots.size()) + " offers, " +
                         (ui->refreshTimerText ? ui->refreshTimerText->text : std::string()) + ")";
      // Buying nothing is a valid end. No shop file is written on this path, and the check after a
      // restart accepts a missing file.
      if (!cheapest) {
        std::printf("%s; nothing affordable with %d gold\n", line.c_str(), game::Vault::gold);
        Press(ui->closeButton.Get());
        step_ = Step::Done;
        return Result::Done;
      }
      // The offer is remembered before the press, since the sold-out check and the shop file need
      // it afterwards.
      const game::ShopItemData* offer = cheapest->currentShopItem;
      const std::string name = cheapest->nameText ? cheapest->nameText->text : offer->shopItemID;
      const int before = game::Vault::gold;
      // A purchase can complete a quest (the daily "buy an item"), whose reward may pay gold at once.
      int questsCompleted = 0;
      game::QuestManager* quests = game::QuestManager::Instance();
      engine::EventToken daily = 0, quest = 0;
      if (quests) {
        // Both handlers capture a local counter by reference, so they must be removed before this
        // step returns. They are attached only around the press, so only quests completed during
        // the purchase count.
        daily = quests->OnDailyQuestCompleted.Add([&](game::QuestData*) { ++questsCompleted; });
        quest = quests->OnQuestCompleted.Add([&](game::QuestData*) { ++questsCompleted; });
      }
      Press(cheapest->buyButton.Get());
      if (quests) {
        quests->OnDailyQuestCompleted.Remove(daily);
        quests->OnQuestCompleted.Remove(quest);
      }
      // With 100 gold and a price of 30, exactly 70 must remain if no quest completed. If one did,
      // its reward may have been added, so 70 or more is accepted.
      const bool paid = questsCompleted > 0 ? game::Vault::gold >= before - cheapestPrice
                                            : game::Vault::gold == before - cheapestPrice;
      if (!shop->IsItemSoldOut(offer) || !paid)
        return Fail("buying " + name + " for " + std::to_string(cheapestPrice) + " did not go through");
      std::printf("%s; bought %s for %d gold, the cheapest affordable (gold %d -> %d)\n", line.c_str(), name.c_str(),
                  cheapestPrice, before, game::Vault::gold);
      std::fflush(stdout);
      // Written only once the purchase is confirmed: the offer's id on the first line, its shown
      // name on the second. CheckBoughtOfferAfterRestart depends on this order.
      std::ofstream(game_.folder() / kShopFile) << offer->shopItemID << "\n" << name << "\n";
      bought_ = name;
      // Restarts the clock, which then times the popup's fade and also gives the last step a fresh
      // two minutes.
      since_ = now;
      step_ = Step::Popup;
      return Result::Busy;
    }
    case Step::Popup: {
      // The popup takes input once its fade is done; then the shop is closed.
      game::NewItemPopupController* popup = game::NewItemPopupController::Instance();
      if (popup && popup->IsShown()) {
        // Roughly 24 frames pass before the press, so it does not fall into the fade.
        if (now - since_ < 0.4f) return Result::Busy;
        Press(popup->closeButton.Get());
      }
      // Reached at once when no popup is shown. The step ends as Done whether or not these buttons
      // took the press.
      if (game::ShopUIManager* ui = game::ShopUIManager::Instance()) Press(ui->closeButton.Get());
      step_ = Step::Done;
      return Result::Done;
    }
    case Step::Done:
      return Result::Done;
  }
  return Result::Busy;
}

// Steps the restarted game until the shop has its stock, for at most 600 frames or ten game
// seconds. The offer is found by id; the name serves only the printed line. An offer gone from the
// stock counts as a failure, just like one that is on sale again.
bool ItemRoad::CheckBoughtOfferAfterRestart(HeadlessGame& game, const std::filesystem::path& folder) {
  std::ifstream in(folder / kShopFile);
  std::string id, name;
  if (!std::getline(in, id) || id.empty()) return true;  // the run bought nothing
  std::getline(in, name);
  for (int frame = 0; frame < 60 * 10; ++frame) {
    game::ShopManager* shop = game::ShopManager::Instance();
    if (shop && shop->isShopLogicInitialized) {
      for (const game::ShopItemData* offer : shop->GetCurrentShopItemsSO())
        if (offer->shopItemID == id) {
          const bool soldOut = shop->IsItemSoldOut(offer);
          std::printf("shop: after the restart %s is %s\n", name.c_str(), soldOut ? "sold out" : "on sale again");
          return soldOut;
        }
      std::printf("shop: after the restart the stock no longer holds %s\n", name.c_str());
      return false;
    }
    // A frame that throws ends the wait early and leads to the same message and result as running
    // out of time.
    if (!game.Step()) break;
  }
  std::printf("shop: after the restart the shop did not open its stock\n");
  return false;
}

}  // namespace autoplay
