// Ground pickups: gold coins (half a second before they pay, once, "+ amount"), ground items
// (potions and tickets on touch, equipment by the pickup button, the rarity-coloured name) and
// dropped items (the pickup delay, the despawn, the whole stack back). Without an inventory every
// pickup stays where it lies.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/World.hpp"
#include "engine/physics/CircleCollider2D.hpp"
#include "engine/physics/PhysicsModule.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/ui/FloatingText.hpp"
#include "game/characters/Player/PlayerInteraction.hpp"
#include "game/core/Vault.hpp"
#include "game/items/Data/ArenaTicketData.hpp"
#include "game/items/Data/ConsumableData.hpp"
#include "game/items/Data/WeaponData.hpp"
#include "game/items/Data/ItemDatabase.hpp"
#include "game/items/Inventory/InventoryManager.hpp"
#include "game/items/Items/DroppedItemController.hpp"
#include "game/items/Items/GoldController.hpp"
#include "game/items/Items/LootController.hpp"
#include "tests/support/EngineTest.hpp"

namespace {

using engine::GameObject;
using engine::Vector3;

class PickupTest : public testsupport::EngineTest {
 protected:
  game::ItemDatabase items;
  std::shared_ptr<game::WeaponData> bow = std::make_shared<game::WeaponData>();
  std::shared_ptr<game::ConsumableData> potion = std::make_shared<game::ConsumableData>();
  std::shared_ptr<game::ArenaTicketData> ticket = std::make_shared<game::ArenaTicketData>();
  game::InventoryManager* inventory = nullptr;
  GameObject* hero = nullptr;
  engine::Rigidbody2D* body = nullptr;

  void SetUp() override {
    EngineTest::SetUp();
    world->AddModule<engine::PhysicsModule>();
    world->AddModule<engine::FloatingText>();
    game::GoldController::RegisterTemplate();
    game::LootController::RegisterTemplate();
    game::DroppedItemController::RegisterTemplate();
    bow->itemID = "HuntingBow";
    bow->itemName = "Hunting Bow";
    bow->itemType = game::ItemType::Weapon;
    bow->equipSlot = game::EquipmentSlotType::Weapon;
    bow->itemRarity = game::Rarity::Rare;
    potion->itemID = "HealthPotion_Small";
    potion->itemName = "Small Health Potion";
    ticket->itemID = "ArenaTicket_Standard";
    items.Add(bow);
    items.Add(potion);
    items.Add(ticket);
    inventory = world->CreateObject("Inventory")->AddComponent<game::InventoryManager>();
    inventory->itemDatabase = &items;
    hero = world->CreateObject("Hero");
    hero->tag = "Player";
    hero->transform().SetPosition({-10, 0, 0});
    body = hero->AddComponent<engine::Rigidbody2D>();
    hero->AddComponent<engine::CircleCollider2D>()->SetRadius(0.3f);
    hero->AddComponent<game::PlayerInteraction>();
  }

  void MoveHero(Vector3 to) {
    body->SetPosition({to.x, to.y});
    Step(2, 0.02f);
  }

  engine::Ref<game::LootController> Drop(const game::ItemData* item, Vector3 at, int level = 1) {
    GameObject* go = world->Instantiate(game::LootController::TemplatePath, at);
    engine::Ref<game::LootController> loot(go->GetComponent<game::LootController>());
    loot->itemData = item;
    loot->level = level;
    Step(1, 0.02f);
    return loot;
  }

  int Owned(const game::ItemData* item) const {
    int n = 0;
    for (const auto& entry : inventory->inventoryItems)
      if (entry->itemTypeData == item) n += entry->quantity;
    return n;
  }
};

TEST_F(PickupTest, ACoinPaysOnceAfterHalfASecondEvenToAHeroAlreadyOnIt) {
  const int before = game::Vault::GetGold();
  GameObject* coinObject = world->Instantiate(game::GoldController::TemplatePath, {0, 0, 0});
  auto* coin = coinObject->GetComponent<game::GoldController>();
  coin->amount = 25;
  MoveHero({0, 0, 0});
  Step(20, 0.02f);  // 0.44 s in
  EXPECT_FALSE(coin->collected());
  EXPECT_EQ(game::Vault::GetGold(), before);
  engine::Ref<game::GoldController> coinRef(coin);
  Step(10, 0.02f);
  EXPECT_EQ(game::Vault::GetGold(), before + 25);
  EXPECT_FALSE(coinRef) << "collected and removed";
  Step(5, 0.02f);
  EXPECT_EQ(game::Vault::GetGold(), before + 25) << "credited once";
  const auto& texts = world->GetModule<engine::FloatingText>()->entries();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, "+ 25");
  EXPECT_FLOAT_EQ(texts[0].origin.y, 1) << "one unit above the coin";
}

TEST_F(PickupTest, PotionsAndTicketsGoOnTouchEquipmentWaitsForTheButton) {
  const int tickets = game::Vault::GetArenaTickets();
  engine::Ref<game::LootController> potionLoot = Drop(potion.get(), {0, 0, 0});
  engine::Ref<game::LootController> ticketLoot = Drop(ticket.get(), {5, 0, 0});
  engine::Ref<game::LootController> bowLoot = Drop(bow.get(), {10, 0, 0}, 4);

  MoveHero({0, 0, 0});
  EXPECT_EQ(Owned(potion.get()), 1);
  EXPECT_FALSE(potionLoot);
  MoveHero({5, 0, 0});
  EXPECT_EQ(game::Vault::GetArenaTickets(), tickets + 1) << "a ground ticket pays one ticket";
  EXPECT_EQ(Owned(ticket.get()), 0);
  EXPECT_FALSE(ticketLoot);

  MoveHero({10, 0, 0});
  EXPECT_TRUE(bowLoot->playerInRange);
  EXPECT_EQ(Owned(bow.get()), 0) << "offered, not taken";
  // Walking away and then pressing only hides the button.
  MoveHero({20, 0, 0});
  bowLoot->AttemptPickupByPlayer();
  EXPECT_EQ(Owned(bow.get()), 0);
  ASSERT_TRUE(bowLoot);
  MoveHero({10, 0, 0});
  bowLoot->AttemptPickupByPlayer();
  ASSERT_EQ(Owned(bow.get()), 1);
  EXPECT_EQ(inventory->inventoryItems.back()->level, 4);
  Step(1);
  EXPECT_FALSE(bowLoot);
}

TEST_F(PickupTest, WithoutAnInventoryEveryPickupStaysOnTheGround) {
  world->Destroy(&inventory->gameObject());
  Step(1);
  engine::Ref<game::LootController> potionLoot = Drop(potion.get(), {0, 0, 0});
  engine::Ref<game::LootController> bowLoot = Drop(bow.get(), {5, 0, 0});
  GameObject* droppedObject = world->Instantiate(game::DroppedItemController::TemplatePath, {10, 0, 0});
  auto* dropped = droppedObject->GetComponent<game::DroppedItemController>();
  engine::Ref<game::DroppedItemController> droppedRef(dropped);
  dropped->Initialize(potion.get(), 1, 2);
  Step(30, 0.02f);

  MoveHero({0, 0, 0});
  MoveHero({5, 0, 0});
  bowLoot->AttemptPickupByPlayer();
  MoveHero({10, 0, 0});
  droppedRef->AttemptPickupByPlayer();
  Step(2);
  ASSERT_TRUE(potionLoot);
  EXPECT_FALSE(potionLoot->isPickedUp);
  EXPECT_TRUE(bowLoot);
  ASSERT_TRUE(droppedRef);
  EXPECT_FALSE(droppedRef->isPickedUp);
}

TEST_F(PickupTest, TheFloatingNameShowsEquipmentInItsRarityColour) {
  struct Case {
    game::Rarity rarity;
    engine::Color colour;
  } cases[] = {{game::Rarity::Common, {1, 1, 1, 1}},
               {game::Rarity::Uncommon, {0.1f, 1, 0.1f, 1}},
               {game::Rarity::Rare, {0.2f, 0.8839706f, 1, 1}},
               {game::Rarity::Legendary, {1, 0.5860964f, 0.2f, 1}}};
  for (const Case& c : cases) {
    bow->itemRarity = c.rarity;
    engine::Ref<game::LootController> loot = Drop(bow.get(), {0, 30, 0});
    loot->SetRarityEffect(c.rarity);
    game::WorldLabel* label = loot->itemNameText.Get();
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->gameObject().activeSelf());
    EXPECT_EQ(label->text, "Hunting Bow");
    EXPECT_EQ(label->color, c.colour) << static_cast<int>(c.rarity);
    int glows = 0;
    for (const auto* glow : {&loot->commonEffect, &loot->uncommonEffect, &loot->rareEffect, &loot->legendaryEffect})
      glows += (*glow)->activeSelf();
    EXPECT_EQ(glows, 1);
    EXPECT_TRUE(loot->rareEffect->activeSelf() == (c.rarity == game::Rarity::Rare));
  }
  engine::Ref<game::LootController> potionLoot = Drop(potion.get(), {0, 40, 0});
  EXPECT_FALSE(potionLoot->itemNameText->gameObject().activeSelf()) << "a potion shows no name";

  engine::Ref<game::LootController> nothing = Drop(nullptr, {0, 50, 0});
  EXPECT_EQ(nothing->itemNameText->text, "No Item Data");
  MoveHero({0, 50, 0});
  EXPECT_FALSE(nothing) << "an empty pickup goes when touched";
}

TEST_F(PickupTest, ADroppedItemWaitsHalfASecondLiesAMinuteAndBringsTheWholeStackBack) {
  GameObject* first = world->Instantiate(game::DroppedItemController::TemplatePath, {0, 0, 0});
  first->GetComponent<game::DroppedItemController>()->Initialize(potion.get(), 1, 3);
  MoveHero({0, 0, 0});
  Step(20, 0.02f);
  EXPECT_EQ(Owned(potion.get()), 0) << "untouchable for its first half second";
  Step(10, 0.02f);
  EXPECT_EQ(Owned(potion.get()), 3) << "the whole stack comes back";

  MoveHero({20, 0, 0});
  GameObject* second = world->Instantiate(game::DroppedItemController::TemplatePath, {10, 0, 0});
  second->GetComponent<game::DroppedItemController>()->Initialize(bow.get(), 7);
  Step(30, 0.02f);
  MoveHero({10, 0, 0});
  second->GetComponent<game::DroppedItemController>()->AttemptPickupByPlayer();
  ASSERT_EQ(Owned(bow.get()), 1);
  EXPECT_EQ(inventory->inventoryItems.back()->level, 7);

  MoveHero({20, 0, 0});
  GameObject* third = world->Instantiate(game::DroppedItemController::TemplatePath, {10, 0, 0});
  engine::Ref<game::DroppedItemController> thirdRef(third->GetComponent<game::DroppedItemController>());
  thirdRef->Initialize(bow.get(), 2);
  StepSeconds(60.3f, 0.1f);
  EXPECT_TRUE(thirdRef) << "the minute counts from the end of the delay";
  StepSeconds(0.4f, 0.1f);
  EXPECT_FALSE(thirdRef);
}

}  // namespace
