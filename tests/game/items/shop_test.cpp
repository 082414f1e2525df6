// The shop over a hand-made pool: first start, the 4 h interval, purchases of each kind, what a
// restart keeps, stored slots that cannot be trusted, prices; the shop window's slots and timer;
// the new-item popup's lines.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/GPSLoader/DataState.hpp"
#include "game/core/GPSLoader/EncryptionHelper.hpp"
#include "game/core/GPSLoader/VoziDAZ.hpp"
#include "game/core/Vault.hpp"
#include "game/items/ResourceManager.hpp"
#include "game/items/Shop/ShopManager.hpp"
#include "game/items/UI/NewItemPopupController.hpp"
#include "game/items/UI/ShopUIManager.hpp"
#include "game/items/UI/ShopWindow.hpp"
#include "game/quests/QuestTutorialSystem/QuestManager.hpp"
#include "tests/game/items/ItemsFixture.hpp"

namespace {

using game::ShopItemData;
using game::ShopItemType;
using game::ShopManager;
using game::VoziDAZ;
using game::EquipmentSlotType;
using game::InventoryItemInstance;

// Stands in for the quest manager so a test can see which objective ids a purchase reports. The
// override does not call the base, so no quest progresses.
class CountingQuests : public game::QuestManager {
 public:
  // Writes the base class's instance pointer directly. The pointer does not own the object, which
  // belongs to the world that created it.
  static void Install(CountingQuests* q) { instance_ = q; }
  // Keeps ids in call order with repeats, so tests can count them; the objective type and the
  // amount are dropped.
  void UpdateObjectiveProgress(game::ObjectiveType, const std::string& id, int) override { reports.push_back(id); }
  std::vector<std::string> reports;
};

// Fixture for a shop whose purchases can be followed into gold, inventory, resources and the
// written save. SetUp supplies 1000 gold and three extra item definitions; the helpers build
// offers, and Start() puts a manager over them.
class ShopTest : public itemstest::ItemsTest {
 protected:
  void SetUp() override {
    ItemsTest::SetUp();
    Inventory();
    engine::GameObject* r = world->CreateObject("ResourceManager");
    // Loaded at once because resource amounts added before loading are not written to their keys.
    r->AddComponent<game::ResourceManager>()->LoadResources();
    rareBlade = Define<game::WeaponData>("RareBlade", 1);
    rareBlade->itemRarity = game::Rarity::Rare;
    rareBlade->itemName = "Rare Blade";
    // A base value of 100 keeps the price sums in the tests easy to follow.
    rareBlade->baseShopValue = 100;
    ticketToken = Define<game::ItemData>("ArenaTicketToken");
    ticketToken->itemType = game::ItemType::CurrencyToken;
    ticketToken->currencyToGrant = game::Vault::CurrencyType::ArenaTickets;
    // Its currencyToGrant is left at the default, which makes it a token the shop has to refuse.
    dudToken = Define<game::ItemData>("DudToken");
    dudToken->itemType = game::ItemType::CurrencyToken;
    SetGold(1000);
  }
  // Sets the live amount and the stored key together so the two cannot disagree when a later step
  // reads either one.
  void SetGold(int gold) {
    game::Vault::gold = gold;
    VoziDAZ::SetInt("gold", gold);
  }
  // An offer with an authored price and item. itemType keeps its default, and the item pointer is
  // not owned, so the definition must outlive the offer.
  std::shared_ptr<ShopItemData> Fixed(const std::string& id, const game::ItemData* item, int price, int quantity = 1) {
    auto o = std::make_shared<ShopItemData>();
    o->shopItemID = id;
    o->itemData = item;
    o->price = price;
    o->itemQuantity = quantity;
    return o;
  }
  // The amount goes into resourceQuantity; itemQuantity belongs to item offers and stays at its
  // default.
  std::shared_ptr<ShopItemData> Resource(const std::string& id, int price, int quantity) {
    auto o = std::make_shared<ShopItemData>();
    o->shopItemID = id;
    o->itemType = ShopItemType::Resource;
    o->resourceType = game::ResourceType::Powder;
    o->price = price;
    o->resourceQuantity = quantity;
    return o;
  }
  // An offer without item or price, since both are worked out when the slot is resolved. The empty
  // allowedItemTypes list sets no limit, and the Rare and Weapon filters lead to RareBlade.
  std::shared_ptr<ShopItemData> Dynamic(const std::string& id) {
    auto o = std::make_shared<ShopItemData>();
    o->shopItemID = id;
    o->itemType = ShopItemType::DynamicEquipmentSlot;
    o->allowedRarities = {game::Rarity::Rare};
    o->allowedItemTypes = {};
    o->allowedCategories = {EquipmentSlotType::Weapon};
    return o;
  }
  // Four offers for a stock of three, so a draw leaves exactly one of them out.
  std::vector<std::shared_ptr<ShopItemData>> DefaultPool() {
    return {Fixed("POTIONS", heal, 30, 5), Resource("POWDER", 40, 1), Dynamic("DYNAMIC"), Fixed("GEM", gem, 20)};
  }
  // A new hub load's manager over the same stored keys, started at once.
  ShopManager* Start(std::vector<std::shared_ptr<ShopItemData>> pool, bool initialize = true) {
    if (shop) world->DestroyImmediate(&shop->gameObject());
    engine::GameObject* go = world->CreateObject("ShopManager");
    // Database and pool are assigned while the object is inactive, so the manager does not wake
    // without them.
    go->SetActive(false);
    shop = go->AddComponent<ShopManager>();
    shop->itemDatabase = &db;
    shop->availableItemsPool = std::move(pool);
    go->SetActive(true);
    refreshes = 0;
    // Subscribed before the shop logic starts, otherwise the announcement made during start-up
    // would be missed. The counter restarts at 0 for each manager.
    shop->OnShopStockRefreshed.Add([this] { ++refreshes; });
    // With false the manager is left to start by itself over the following frames, which is how
    // the waiting time is tested.
    if (initialize) shop->InitializeShopLogic();
    return shop;
  }
  std::vector<std::string> StockIds() const {
    std::vector<std::string> ids;
    for (const ShopItemData* o : shop->GetCurrentShopItemsSO()) ids.push_back(o->shopItemID);
    return ids;
  }
  // The value of a key in the encrypted local copy.
  std::string Stored(const std::string& key) {
    auto text = game::EncryptionHelper::Decrypt(StoredLocal());
    auto record = text ? game::DataState::FromJsonText(text.Value()) : std::nullopt;
    if (!record) return "<no record>";
    for (const auto& item : record->items)
      if (item.Key == key) return item.Value;
    return "<none>";
  }
  // Adds up the quantities of all entries with this id, so the result does not depend on how the
  // stacks are split. -1 means there was no readable inventory, which differs from an inventory
  // holding none.
  int StoredInventoryCount(const std::string& itemId) {
    auto text = game::EncryptionHelper::Decrypt(StoredLocal());
    auto record = text ? game::DataState::FromJsonText(text.Value()) : std::nullopt;
    if (!record || !record->inventoryData) return -1;
    int n = 0;
    for (const auto& e : record->inventoryData->inventoryItems)
      if (e.itemID == itemId) n += e.quantity;
    return n;
  }

  game::WeaponData* rareBlade = nullptr;
  game::ItemData* ticketToken = nullptr;
  game::ItemData* dudToken = nullptr;
  ShopManager* shop = nullptr;
  int refreshes = 0;
};

TEST_F(ShopTest, FirstStartDrawsAFullStockAfterTheStoreAndAWait) {
  // A fixed seed makes the random draw repeatable.
  engine::Random::Seed(5);
  Start(DefaultPool(), false);
  Step(60);  // one second: still waiting
  EXPECT_FALSE(shop->isShopLogicInitialized);
  EXPECT_FALSE(shop->TryPurchaseItem("POTIONS")) << "purchases wait for the start-up";
  // 1.6 s in all; the start-up completes somewhere after the first second.
  StepSeconds(0.6f);
  ASSERT_TRUE(shop->isShopLogicInitialized);
  EXPECT_EQ(StockIds().size(), 3u);
  EXPECT_EQ(VoziDAZ::GetString(ShopManager::LastRefreshKey, ""), std::to_string(kNow));
  EXPECT_EQ(refreshes, 1);
  // The clock is fixed at kNow and the stock is stamped with the same moment, so the full 14400
  // seconds remain.
  EXPECT_EQ(shop->GetTimeUntilNextRefresh(), 4 * 3600.0f);
  engine::Clock::SetFixed(kNow + 3 * 3600 + 30 * 60);
  EXPECT_EQ(shop->GetTimeUntilNextRefresh(), 1800.0f);
  // One hour overdue would be -3600 without the lower limit.
  engine::Clock::SetFixed(kNow + 5 * 3600);
  EXPECT_EQ(shop->GetTimeUntilNextRefresh(), 0.0f) << "never below 0";
}

TEST_F(ShopTest, TheStockStaysUntilFourHoursAndADueStockForgetsItsPurchases) {
  engine::Random::Seed(1);
  Start(DefaultPool());
  const std::vector<std::string> first = StockIds();
  const std::string bought = first[0];
  ASSERT_TRUE(shop->TryPurchaseItem(bought));
  EXPECT_FALSE(shop->TryPurchaseItem(bought)) << "each offer sells once per stock";

  // One minute before the stock is due. The new manager has to rebuild both the stock and its
  // purchases from the stored keys.
  engine::Clock::SetFixed(kNow + 4 * 3600 - 60);
  Start(DefaultPool());
  EXPECT_EQ(StockIds(), first);
  EXPECT_EQ(refreshes, 1) << "the kept stock is announced";
  EXPECT_FALSE(shop->TryPurchaseItem(bought)) << "3 h 59 min later it is still sold out";

  // Exactly four hours already counts as due, so the limit itself belongs to the new stock.
  engine::Clock::SetFixed(kNow + 4 * 3600);
  engine::Random::Seed(2);
  Start(DefaultPool());
  EXPECT_EQ(VoziDAZ::GetString(ShopManager::LastRefreshKey, ""), std::to_string(kNow + 4 * 3600));
  EXPECT_TRUE(shop->purchasedInCurrentStockIDs.empty());
  EXPECT_TRUE(shop->purchasedDynamicItemInstanceIDs.empty());
  for (const ShopItemData* o : shop->GetCurrentShopItemsSO()) EXPECT_FALSE(shop->IsItemSoldOut(o)) << o->shopItemID;
}

TEST_F(ShopTest, OnlyTheCurrentStockSells) {
  engine::Random::Seed(3);
  Start(DefaultPool());
  std::string offStock;
  const std::vector<std::string> stock = StockIds();
  // Three of the four ids are in stock, so the loop ends with the one that was left out.
  for (const char* id : {"POTIONS", "POWDER", "DYNAMIC", "GEM"})
    if (std::find(stock.begin(), stock.end(), id) == stock.end()) offStock = id;
  ASSERT_FALSE(offStock.empty());
  EXPECT_FALSE(shop->TryPurchaseItem(offStock));
  EXPECT_FALSE(shop->TryPurchaseItem("NO_SUCH_OFFER"));
  // Neither refusal may cost anything: one id is a real offer outside the stock, the other does
  // not exist.
  EXPECT_EQ(game::Vault::gold, 1000);
}

TEST_F(ShopTest, ABoughtDynamicPieceIsTheSameAndSoldOutAfterARestart) {
  engine::Random::Seed(4);
  game::CharacterControls::currentLevel = 5;
  // The pool has exactly three offers, so the dynamic one is certain to be in stock.
  Start({Dynamic("DYNAMIC"), Fixed("GEM", gem, 20), Fixed("POTIONS", heal, 30, 5)});
  // Copied by value, because the entry belongs to a manager that does not survive the restart
  // below.
  const game::ResolvedShopEntry before = *shop->GetResolvedShopEntry("DYNAMIC");
  // The shop name is not the item's own name, which is "Rare Blade".
  EXPECT_EQ(before.DisplayNameInShop, "Rare Sword");
  // Offered levels run from two below to three above the hero's level: 5 gives 3 to 8.
  EXPECT_GE(before.OfferedLevel, 3);
  EXPECT_LE(before.OfferedLevel, 8);
  EXPECT_EQ(before.CalculatedPrice, shop->CalculateDynamicItemPrice(*rareBlade, before.OfferedLevel, game::Rarity::Rare));
  ASSERT_TRUE(shop->TryPurchaseItem("DYNAMIC"));
  // A bought piece is appended, so the last inventory entry is the new one.
  const InventoryItemInstance* bought = inventory->inventoryItems.back().get();
  EXPECT_EQ(bought->itemTypeData, rareBlade);
  EXPECT_EQ(bought->level, before.OfferedLevel);

  Restart();
  StartLocal();
  // Far more gold than the piece costs, so the refusal at the end can only come from the purchase
  // record.
  SetGold(5000);
  Start({Dynamic("DYNAMIC"), Fixed("GEM", gem, 20), Fixed("POTIONS", heal, 30, 5)});
  const game::ResolvedShopEntry* after = shop->GetResolvedShopEntry("DYNAMIC");
  ASSERT_NE(after, nullptr);
  // The purchase is recorded under the instance id, so a new id after a restart would put the sold
  // piece back on sale.
  EXPECT_EQ(after->InstanceID, before.InstanceID);
  EXPECT_EQ(after->DisplayNameInShop, before.DisplayNameInShop);
  EXPECT_EQ(after->OfferedLevel, before.OfferedLevel);
  EXPECT_EQ(after->CalculatedPrice, before.CalculatedPrice);
  EXPECT_TRUE(shop->IsDynamicItemPurchased(after->InstanceID));
  EXPECT_FALSE(shop->TryPurchaseItem("DYNAMIC"));
}

TEST_F(ShopTest, StoredSlotsThatCannotBeTrustedAreDroppedAndTheStockRedrawn) {
  engine::Random::Seed(6);
  Start({Dynamic("DYNAMIC"), Fixed("GEM", gem, 20), Fixed("POTIONS", heal, 30, 5)});
  const std::string instance = shop->GetResolvedShopEntry("DYNAMIC")->InstanceID;
  // The intact text is kept as the base for each case.
  const std::string stored = VoziDAZ::GetString(ShopManager::ResolvedItemsKey, "");
  struct Case {
    const char* field;
    nlohmann::json value;
  };
  // Each case spoils a single field: prices below 1, levels out of range, a rarity value, or an
  // item id missing from the database.
  const Case cases[] = {{"CalculatedPrice", -50}, {"CalculatedPrice", 0}, {"OfferedLevel", 1000},
                        {"OfferedLevel", 0},      {"FinalRarity", 4},     {"BaseItemID", "Gone"}};
  for (const Case& c : cases) {
    // Parsed afresh from the intact text, so a case carries its own change and none from the case
    // before.
    nlohmann::json json = nlohmann::json::parse(stored);
    // The pool has one dynamic offer, so its resolved entry is at index 0.
    json["ResolvedItems"][0][c.field] = c.value;
    VoziDAZ::SetString(ShopManager::ResolvedItemsKey, json.dump());
    // The clock has not moved and the stock is not due, so a different instance id can only mean
    // that the stored entry was rejected.
    Start({Dynamic("DYNAMIC"), Fixed("GEM", gem, 20), Fixed("POTIONS", heal, 30, 5)});
    const game::ResolvedShopEntry* entry = shop->GetResolvedShopEntry("DYNAMIC");
    ASSERT_NE(entry, nullptr) << c.field;
    EXPECT_NE(entry->InstanceID, instance) << c.field << " " << c.value.dump() << ": a fresh stock";
    EXPECT_GE(entry->CalculatedPrice, 1);
    VoziDAZ::SetString(ShopManager::ResolvedItemsKey, stored);
  }
  const int gold = game::Vault::gold;
  EXPECT_TRUE(shop->TryPurchaseItem("DYNAMIC"));
  EXPECT_LT(game::Vault::gold, gold) << "a purchase never adds gold";
}

TEST_F(ShopTest, AShortPoolKeepsItsSmallerStockWithItsPurchases) {
  engine::Random::Seed(7);
  Start({Fixed("GEM", gem, 20), Fixed("POTIONS", heal, 30, 5)});
  EXPECT_EQ(StockIds().size(), 2u);
  ASSERT_TRUE(shop->TryPurchaseItem("GEM"));
  // Ten minutes later the stock is still current. If fewer than three offers were taken for a
  // damaged stock, it would be redrawn here and the purchase forgotten.
  engine::Clock::SetFixed(kNow + 600);
  Start({Fixed("GEM", gem, 20), Fixed("POTIONS", heal, 30, 5)});
  EXPECT_EQ(StockIds().size(), 2u);
  EXPECT_FALSE(shop->TryPurchaseItem("GEM")) << "a hub load must not bring a bought offer back";
  // A dynamic slot that can never resolve is left out and another offer takes its place.
  auto never = Dynamic("NEVER");
  // The test database has no legendary weapon, so this slot finds no candidate.
  never->allowedRarities = {game::Rarity::Legendary};
  // Past the interval, so the new pool is drawn instead of the stored stock being kept.
  engine::Clock::SetFixed(kNow + 5 * 3600);
  Start({never, Fixed("GEM", gem, 20)});
  EXPECT_EQ(StockIds(), std::vector<std::string>{"GEM"});
}

TEST_F(ShopTest, TokensGrantTheirCurrencyOrAreRefusedBeforePaying) {
  engine::Random::Seed(8);
  CountingQuests* quests = world->CreateObject("Quests")->AddComponent<CountingQuests>();
  CountingQuests::Install(quests);
  // The ticket offer has a quantity of 0 to check that paying still grants one.
  Start({Fixed("ARENA_TICKET", ticketToken, 150, 0), Fixed("DUD", dudToken, 100), Fixed("GEM", gem, 20)});
  int itemEvents = 0;
  shop->OnItemPurchased.Add([&](InventoryItemInstance*) { ++itemEvents; });
  const int tickets = game::Vault::arenaTickets;
  ASSERT_TRUE(shop->TryPurchaseItem("ARENA_TICKET"));
  EXPECT_EQ(game::Vault::arenaTickets, tickets + 1) << "a quantity of 0 grants 1";
  // 1000 - 150 leaves 850.
  EXPECT_EQ(game::Vault::gold, 850);
  // A token becomes currency and no inventory item, so listeners waiting for an item hear nothing,
  // and the buy-an-item quest does not count it either.
  EXPECT_EQ(itemEvents, 0);
  EXPECT_EQ(std::count(quests->reports.begin(), quests->reports.end(), "daily_buyiteminshop"), 0);
  // Cleared so that the check after the refused token sees that attempt alone.
  quests->reports.clear();
  EXPECT_FALSE(shop->TryPurchaseItem("DUD"));
  EXPECT_EQ(game::Vault::gold, 850) << "nothing paid, nothing given back";
  EXPECT_TRUE(quests->reports.empty()) << "and nothing reported";
  ASSERT_TRUE(shop->TryPurchaseItem("GEM"));
  EXPECT_EQ(itemEvents, 1);
  EXPECT_EQ(std::count(quests->reports.begin(), quests->reports.end(), "daily_buyiteminshop"), 1);
}

TEST_F(ShopTest, PricesAndTheirFloor) {
  // An empty pool is enough, since prices are computed from the arguments and the item.
  Start({});
  // The figures fit 15% of the base value per level above 1, then a rarity factor: 100 becomes 160
  // at level 5, and three times that for Rare is 480.
  EXPECT_EQ(shop->CalculateDynamicItemPrice(*rareBlade, 5, game::Rarity::Rare), 480);
  EXPECT_EQ(shop->CalculateDynamicItemPrice(*rareBlade, 1, game::Rarity::Common), 100);
  EXPECT_EQ(shop->CalculateDynamicItemPrice(*rareBlade, 3, game::Rarity::Uncommon), 228);  // 130 x 1.75 = 227.5
  rareBlade->baseShopValue = 0.1f;
  // 0.1 would round to 0 and make the piece free, so the price stops at 1.
  EXPECT_EQ(shop->CalculateDynamicItemPrice(*rareBlade, 1, game::Rarity::Common), 1);
}

TEST_F(ShopTest, TheStoredSaveAfterAPurchaseHoldsGoldItemAndKeysTogether) {
  engine::Random::Seed(9);
  Start({Fixed("POTIONS", heal, 30, 5), Fixed("GEM", gem, 20)});
  // One purchase must add exactly one save. With separate saves, an interruption between them
  // could leave gold paid without the item, or the reverse.
  const int saves = VoziDAZ::savesWritten;
  ASSERT_TRUE(shop->TryPurchaseItem("POTIONS"));
  EXPECT_EQ(VoziDAZ::savesWritten, saves + 1);
  // 1000 - 30, read back from the written save.
  EXPECT_EQ(Stored("gold"), "970");
  EXPECT_EQ(StoredInventoryCount("HealthPotion_Small"), 5);
  EXPECT_EQ(Stored(ShopManager::PurchasedStockKey), "POTIONS");
  EXPECT_EQ(Stored(ShopManager::LastRefreshKey), std::to_string(kNow));
  // The stock text also lists the other offer, so the id is searched for instead of compared
  // whole.
  EXPECT_NE(Stored(ShopManager::CurrentStockKey).find("POTIONS"), std::string::npos);
}

TEST_F(ShopTest, TheWindowsSlotsTimerGoldGateAndPopup) {
  engine::Random::Seed(10);
  game::CharacterControls::currentLevel = 5;
  // Exactly the price of the powder and one less than the potion's 41, which puts the buttons on
  // both sides of the limit.
  SetGold(40);
  // The hub's order: manager, window, popup (the window and popup subscribe when they start).
  shop = game::ShopWindow::Build(*world, &db, {Resource("POWDER", 40, 1), Dynamic("DYNAMIC"), Fixed("POTION", heal, 41, 1)});
  // Long enough for the manager to finish its own start-up wait.
  StepSeconds(1.6f);
  ASSERT_TRUE(shop->isShopLogicInitialized);
  game::ShopUIManager* ui = game::ShopUIManager::Instance();
  game::NewItemPopupController* popup = game::NewItemPopupController::Instance();
  ASSERT_NE(ui, nullptr);
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->subscribedToShopEvent);
  ui->OpenShop();
  Step();
  // Finds a slot by offer id, because the random draw decides the order of the slots. Returns null
  // when no slot shows that offer.
  auto slot = [&](const std::string& id) -> game::ShopSlotUI* {
    for (const auto& s : ui->instantiatedSlots)
      if (s && s->currentShopItem && s->currentShopItem->shopItemID == id) return s.Get();
    return nullptr;
  };
  ASSERT_EQ(ui->instantiatedSlots.size(), 3u);
  game::ShopSlotUI* powder = slot("POWDER");
  game::ShopSlotUI* potion = slot("POTION");
  game::ShopSlotUI* dynamic = slot("DYNAMIC");
  ASSERT_TRUE(powder && potion && dynamic);
  EXPECT_EQ(powder->quantityText->text, "x1");
  EXPECT_TRUE(powder->quantityText->gameObject().activeSelf()) << "a resource offer shows its quantity even at 1";
  EXPECT_FALSE(potion->quantityText->gameObject().activeSelf());
  EXPECT_FALSE(powder->subtitleText->gameObject().activeSelf());
  const game::ResolvedShopEntry* entry = shop->GetResolvedShopEntry("DYNAMIC");
  EXPECT_EQ(dynamic->subtitleText->text, "LVL. " + std::to_string(entry->OfferedLevel));
  EXPECT_TRUE(powder->buyButton->interactable) << "exactly the price in gold";
  EXPECT_FALSE(potion->buyButton->interactable) << "one gold short";
  // The cheapest possible Rare piece at hero level 5 is level 3: 130 times 3 is 390, far above 40.
  EXPECT_FALSE(dynamic->buyButton->interactable);
  EXPECT_EQ(ui->refreshTimerText->text, "Refresh in: 04:00:00");
  // The clock is placed so that exactly 3 h 5 min 9 s remain of the four hours.
  engine::Clock::SetFixed(kNow + 4 * 3600 - (3 * 3600 + 5 * 60 + 9));
  Step();
  EXPECT_EQ(ui->refreshTimerText->text, "Refresh in: 03:05:09");
  engine::Clock::SetFixed(kNow + 5 * 3600);
  Step();
  EXPECT_EQ(ui->refreshTimerText->text, "Refreshing...");
  // Back to the moment of the draw, so the purchases below are made from a stock that is not due.
  engine::Clock::SetFixed(kNow);

  // Pressing the button runs the whole path: purchase, payment, then the window's gold text, check
  // mark and buttons.
  powder->buyButton->Press();
  EXPECT_EQ(game::Vault::gold, 0);
  EXPECT_EQ(ui->goldText->text, "0");
  EXPECT_TRUE(powder->checkMark->activeSelf());
  EXPECT_FALSE(powder->buyButton->interactable);
  EXPECT_EQ(game::ResourceManager::Instance()->GetResource(game::ResourceType::Powder), 1);
  EXPECT_FALSE(popup->IsShown()) << "resources open no popup";

  SetGold(5000);
  // SetGold changes the amount without telling the window, so the display has to be updated before
  // the button can become pressable.
  ui->UpdateShopDisplay();
  // Looked up again after the update instead of relying on the earlier slot pointer.
  dynamic = slot("DYNAMIC");
  dynamic->buyButton->Press();
  ASSERT_TRUE(popup->IsShown());
  EXPECT_EQ(popup->titleText->text, "NEW ITEM!");
  // The popup shows the item's own name in capitals, not the name used in the shop slot.
  EXPECT_EQ(popup->itemNameText->text, "RARE BLADE");
  EXPECT_EQ(popup->descriptionOrLevelText->text,
            "Level: " + std::to_string(entry->OfferedLevel) + "\nWEAPON - SWORD\nRarity: <color=#0000FF>Rare</color>");
  EXPECT_FALSE(popup->canvasGroup->interactable) << "no input during the fade";
  // Long enough for the fade to finish, after which the popup accepts input.
  StepSeconds(0.35f);
  EXPECT_EQ(popup->canvasGroup->alpha, 1.0f);
  EXPECT_TRUE(popup->canvasGroup->interactable);
  popup->closeButton->Press();
  EXPECT_FALSE(popup->IsShown());
}

TEST_F(ShopTest, PopupLinesPerKind) {
  engine::GameObject* go = world->CreateObject("Popup");
  // The panel is assigned before activation, so the popup wakes with its reference in place.
  go->SetActive(false);
  auto* popup = go->AddComponent<game::NewItemPopupController>();
  engine::GameObject* panel = world->CreateObject("Panel", &go->transform());
  popup->popupPanel = panel;
  go->SetActive(true);
  InventoryItemInstance rift(key, 3, 1);
  rift.hasKeyAffixes = true;
  // A list holding nothing but None must not produce an affix heading, even though hasKeyAffixes
  // is set.
  rift.positiveKeyAffixes = {game::PositiveKeyAffix::None};
  EXPECT_EQ(popup->NameFor(rift), "RIFT KEY");
  EXPECT_EQ(popup->DescriptionFor(rift), "Level: 3");
  // One positive affix and no negative one. Which affix comes out is random, so the check below
  // covers just the text up to the first bullet.
  rift.GenerateKeyAffixes(1, 0);
  const std::string lines = popup->DescriptionFor(rift);
  // rfind with position 0 matches at the start of the text only, which makes this a prefix check.
  EXPECT_EQ(lines.rfind("Level: 3\n\n<color=#9CFF5C>POSITIVE AFFIXES:</color>\n- ", 0), 0u) << lines;
  EXPECT_EQ(lines.find("NEGATIVE"), std::string::npos);
  struct Case {
    const game::ItemData* item;
    const char* kind;
  };
  // Weapons name their kind and armor its slot, while a shield stands alone.
  const Case kinds[] = {{sword, "WEAPON - SWORD"}, {bow, "WEAPON - BOW"}, {shield, "SHIELD"}, {helmet, "ARMOR - HEAD"}};
  for (const Case& c : kinds) EXPECT_EQ(game::NewItemPopupController::GetEquipmentTypeDescription(*c.item), c.kind);
  // Changes the shared definition, and the instance made next takes its rarity from there.
  sword->itemRarity = game::Rarity::Legendary;
  InventoryItemInstance legendary(sword, 7, 1);
  EXPECT_EQ(popup->DescriptionFor(legendary), "Level: 7\nWEAPON - SWORD\nRarity: <color=#FFEB04>Legendary</color>");
  fury->description = "Sharper for a while.";
  InventoryItemInstance brewed(fury, 1, 1);
  // For this item the description replaces the level, kind and rarity lines.
  EXPECT_EQ(popup->DescriptionFor(brewed), "Sharper for a while.");
  EXPECT_EQ(popup->NameFor(brewed), "FURY");
}

TEST_F(ShopTest, TimerTexts) {
  EXPECT_EQ(game::ShopUIManager::TimerText(3 * 3600 + 5 * 60 + 9), "Refresh in: 03:05:09");
  // Fractions are cut off, not rounded: 59.9 must not turn into a full minute.
  EXPECT_EQ(game::ShopUIManager::TimerText(59.9f), "Refresh in: 00:00:59");
  EXPECT_EQ(game::ShopUIManager::TimerText(0), "Refreshing...");
}

TEST_F(ShopTest, TheAuthoredPoolResolvesAtLeastThreeOffers) {
  // Uses the game's own item database and pool, so a change to the authored data can make this
  // test fail.
  const game::ItemDatabase* items = game::ItemDatabase::Default();
  ASSERT_NE(items, nullptr);
  auto pool = ShopItemData::LoadPool(game::ShopWindow::PoolAsset, *items);
  ASSERT_GE(pool.size(), 3u);
  engine::GameObject* go = world->CreateObject("AuthoredShop");
  go->SetActive(false);
  auto* authored = go->AddComponent<ShopManager>();
  authored->itemDatabase = items;
  authored->availableItemsPool = pool;
  go->SetActive(true);
  for (const auto& offer : pool) {
    if (offer->itemType != ShopItemType::DynamicEquipmentSlot) continue;
    // Resolving a slot is random, so one success proves little; twenty tries make a rare dead end
    // more likely to show. -2 and 3 are the level offsets around the hero.
    for (int i = 0; i < 20; ++i)
      EXPECT_TRUE(authored->GenerateResolvedShopEntry(*offer, -2, 3).has_value()) << offer->shopItemID;
  }
  for (int seed = 0; seed < 10; ++seed) {
    engine::Random::Seed(static_cast<uint32_t>(seed));
    // Draws directly, without start-up or stored stock, so each seed gives a fresh draw from the
    // whole pool.
    authored->RefreshShopStock();
    EXPECT_EQ(authored->GetCurrentShopItemsSO().size(), 3u);
  }
}

}  // namespace
