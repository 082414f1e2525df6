// What the player sees of loot in a real battle: the quick-heal button above the attack button
// with the potions left, the running potion's countdown, and a chest spilling its loot.
#include <gtest/gtest.h>

#include "engine/core/SceneManager.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/platform/Clock.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/characters/Player/CharacterControls.hpp"
#include "game/core/GameManager.hpp"
#include "game/items/Data/ItemDatabase.hpp"
#include "game/items/Data/PotionData.hpp"
#include "game/items/Inventory/InventoryManager.hpp"
#include "game/items/Items/ChestController.hpp"
#include "game/items/Items/LootController.hpp"
#include "game/items/UI/ActivePotionUIController.hpp"
#include "game/items/UI/QuickHealButton.hpp"
#include "tests/support/GameScreenshot.hpp"

namespace {

// Both tests run against the real battle scene, not a hand-built world, and each calls EnterBattle
// before it looks anything up.
class LootScreenshotTest : public testsupport::GameScreenshotTest {
 protected:
  LootScreenshotTest() : GameScreenshotTest("loot_screens") {}

  // Gets the world into a running battle, with 1.5 seconds stepped before the scene's name is
  // checked. It has to return void, because ASSERT_EQ leaves the function with a bare return.
  void EnterBattle() {
    game::GameManager::instance()->LoadBattleScene();
    StepSeconds(1.5f);
    ASSERT_EQ(world->scenes().ActiveSceneName(), "Battle");
  }
};

TEST_F(LootScreenshotTest, TheQuickHealButtonAndThePotionCountdown) {
  EnterBattle();
  constexpr int64_t kNow = 1'800'000'000;
  // Fixed before the potion is drunk, so that its end time is counted from a known second.
  engine::Clock::SetFixed(kNow);  // the countdown runs on the UTC clock
  game::InventoryManager* inventory = game::InventoryManager::Instance();
  ASSERT_NE(inventory, nullptr);
  ASSERT_NE(inventory->itemDatabase, nullptr);
  // A buff potion running, and the hero hurt so the heal button is ready.
  const game::ItemData* buff = nullptr;
  // Takes the first entry whose type is PotionData. A null entry casts to null and is passed over.
  for (const game::ItemData* item : inventory->itemDatabase->allItems)
    if (dynamic_cast<const game::PotionData*>(item)) {
      buff = item;
      break;
    }
  ASSERT_NE(buff, nullptr);
  game::InventoryItemInstance* owned = inventory->AddItem(buff, 1, 1);
  ASSERT_NE(owned, nullptr);
  ASSERT_TRUE(inventory->UseConsumableItem(owned));
  auto* hero = world->FindFirst<game::CharacterControls>();
  ASSERT_NE(hero, nullptr);
  // At full health the quick-heal button is disabled, so the hero is put at 40 percent.
  hero->hp = hero->maxHP * 0.4f;
  // One second into a 1200-second potion leaves 1199, which reads 19:59 (19 * 60 + 59).
  engine::Clock::SetFixed(kNow + 1);
  StepSeconds(0.5f);

  game::QuickHealButton* quickHeal = world->FindFirst<game::QuickHealButton>();
  ASSERT_NE(quickHeal, nullptr);
  ASSERT_TRUE(quickHeal->button);
  EXPECT_TRUE(quickHeal->button->IsInteractable());
  EXPECT_EQ(quickHeal->potionCountText->text, "10") << "the starting kit's ten small potions";
  game::ActivePotionUIController* display = world->FindFirst<game::ActivePotionUIController>();
  ASSERT_NE(display, nullptr);
  ASSERT_TRUE(display->timerText);
  EXPECT_EQ(display->timerText->text, "19:59");
  EXPECT_TRUE(display->panelRoot->activeInHierarchy());
  testsupport::Pixels ready = screen->Capture("loot_battle_hud_quick_heal.png", 2);
  EXPECT_FALSE(ready.IsBlank());

  quickHeal->button->Press();
  StepSeconds(2.0f);
  EXPECT_EQ(quickHeal->potionCountText->text, "9");
  EXPECT_FALSE(quickHeal->button->IsInteractable()) << "cooling down";
  // The overlay fills from 0 to 1 over the five-second cooldown, so two seconds after the press it
  // stands near 2 / 5 = 0.4. The wide bounds leave room for frame timing.
  EXPECT_GT(quickHeal->cooldownOverlay->fillAmount, 0.2f);
  EXPECT_LT(quickHeal->cooldownOverlay->fillAmount, 0.8f);
  screen->Capture("loot_battle_hud_quick_heal_cooldown.png", 1);
}

TEST_F(LootScreenshotTest, AChestMidSpill) {
  EnterBattle();
  engine::GameObject* heroObject = world->FindWithTag("Player");
  ASSERT_NE(heroObject, nullptr);
  const engine::Vector3 at = heroObject->transform().position();
  // Placed beside the hero and a little above, so that the spill happens near the player's
  // position.
  engine::GameObject* chestObject =
      world->Instantiate(game::ChestController::TemplatePath, {at.x + 2.5f, at.y + 1.0f, at.z});
  ASSERT_NE(chestObject, nullptr);
  auto* chest = chestObject->GetComponent<game::ChestController>();
  chest->isArenaChest = true;
  ASSERT_NE(chest->itemDatabase, nullptr);
  int queued = 0;
  // Queues six different pieces of equipment. The null test comes first because IsEquipment is
  // called through the pointer.
  for (const game::ItemData* item : chest->itemDatabase->allItems)
    if (item && item->IsEquipment() && queued < 6) {
      chest->AccumulateReward(item, 3);
      ++queued;
    }
  // The picture needs a chest that is still busy at 1.6 seconds, so a catalogue with fewer than
  // six pieces stops the test here.
  ASSERT_EQ(queued, 6);
  chest->AccumulateGold(250);
  Step(2);
  chest->OpenAccumulatedRewards();
  StepSeconds(1.6f);  // the coin down, two pieces out, the third in the air
  // This check and the next together prove the moment is mid-spill: some loot is already in the
  // world and some is still waiting in the chest. A change to the spill's pace means choosing a
  // new time above.
  EXPECT_GE(world->FindAll<game::LootController>().size(), 2u);
  EXPECT_FALSE(chest->itemsStillToSpill().empty());
  testsupport::Pixels spill = screen->Capture("loot_chest_mid_spill.png", 1);
  EXPECT_FALSE(spill.IsBlank());
}

}  // namespace
