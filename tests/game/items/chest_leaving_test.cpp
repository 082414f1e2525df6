// Reward items a chest still held when the hero left go to the inventory and into the save at once.
#include <gtest/gtest.h>

#include "game/core/GPSLoader/VoziDAZ.hpp"
#include "game/items/Items/ChestController.hpp"
#include "game/items/Items/GoldController.hpp"
#include "game/items/Items/LootController.hpp"
#include "tests/game/items/ItemsFixture.hpp"

namespace itemstest {
namespace {

class ChestLeavingTest : public ItemsTest {};

TEST_F(ChestLeavingTest, ItemsHandedOverAtTheChestsRemovalAreSaved) {
  InventoryManager* inv = Inventory();
  game::ChestController::RegisterTemplate();
  game::LootController::RegisterTemplate();
  game::GoldController::RegisterTemplate();
  engine::GameObject* go = world->Instantiate(game::ChestController::TemplatePath, {});
  auto* chest = go->GetComponent<game::ChestController>();
  chest->isArenaChest = true;
  chest->itemDatabase = &db;
  chest->possibleResources.clear();
  for (int i = 0; i < 3; ++i) chest->AccumulateReward(sword, 5 + i);
  Step(1, 0.02f);
  chest->OpenAccumulatedRewards();
  // Ten steps of 0.02 make 0.2 seconds: the spilling has begun but is not over. The assertion
  // after it guards this, since with nothing left to spill the removal would have nothing to hand
  // over.
  Step(10, 0.02f);  // the first piece is in the air
  ASSERT_FALSE(chest->itemsStillToSpill().empty());
  const size_t before = inv->inventoryItems.size();
  const int saves = game::VoziDAZ::savesWritten;
  world->Destroy(go);
  Step(1, 0.02f);
  EXPECT_GT(inv->inventoryItems.size(), before);
  // Exactly one more save is allowed, so the whole handover shares one write however many pieces
  // arrive.
  EXPECT_EQ(game::VoziDAZ::savesWritten, saves + 1) << "saved as they arrive";
  int stored = 0, owned = 0;
  ASSERT_TRUE(game::VoziDAZ::data.inventoryData.has_value());
  // Adds one for each matching entry. The stored count is compared with the owned count and not
  // with three, so the test leaves open what becomes of a piece already in the air.
  for (const auto& entry : game::VoziDAZ::data.inventoryData->inventoryItems) stored += entry.itemID == "Sword";
  for (const auto& item : inv->inventoryItems) owned += item->itemTypeData->itemID == "Sword";
  EXPECT_GT(owned, 0);
  EXPECT_EQ(stored, owned) << "the saved record holds them";
}

}  // namespace
}  // namespace itemstest
