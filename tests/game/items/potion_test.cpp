// Timed potions on the UTC clock and the quick-heal button's choices.
#include <gtest/gtest.h>

#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/items/UI/ActivePotionUIController.hpp"
#include "game/items/UI/QuickHealButton.hpp"
#include "tests/game/items/ItemsFixture.hpp"

namespace itemstest {
namespace {

using game::ActivePotionUIController;
using game::VoziDAZ;

// Holds the helpers for timed potions. The countdown display is optional: a test that never calls
// Display runs with no countdown in the world.
class PotionTest : public ItemsTest {
 protected:
  // Makes a bare countdown with just a panel and two texts. It runs no frame itself, so the caller
  // steps the world before relying on the display.
  ActivePotionUIController* Display() {
    engine::GameObject* go = world->CreateObject("PotionDisplay");
    display = go->AddComponent<ActivePotionUIController>();
    display->panelRoot = world->CreateObject("Panel", &go->transform());
    display->timerText = engine::RectTransform::Create(*world, "Timer", &go->transform())->gameObject().AddComponent<engine::Text>();
    display->potionNameText = engine::RectTransform::Create(*world, "Name", &go->transform())->gameObject().AddComponent<engine::Text>();
    return display;
  }
  // Counts what the bag holds now, over all stacks that share this definition.
  int Units(const game::ItemData* d) const {
    int n = 0;
    for (const auto& item : inventory->inventoryItems)
      if (item->itemTypeData == d) n += item->quantity;
    return n;
  }
  // Counts what the save data holds, which may differ from the bag until a save is made. Gives 0
  // when there is no inventory data yet.
  int SavedUnits(const std::string& id) const {
    int n = 0;
    if (VoziDAZ::data.inventoryData)
      for (const auto& e : VoziDAZ::data.inventoryData->inventoryItems)
        if (e.itemID == id) n += e.quantity;
    return n;
  }
  // Writes the two saved keys and then runs the inventory's own loading. The end time is a string,
  // so a test can also pass text that is no number.
  void Restore(const std::string& id, const std::string& end) {
    VoziDAZ::SetString("activePotionId", id, false);
    VoziDAZ::SetString("activePotionExpirationTimeUnix", end, false);
    inventory->LoadPotionDataFromGPS();
  }
  ActivePotionUIController* display = nullptr;
};

// Minutes are shown within the hour: 3665 seconds is 61 minutes and 5 seconds, and reads 01:05.
TEST_F(PotionTest, TheCountdownReadsMinutesAndSeconds) {
  struct Case {
    int64_t remaining;
    const char* text;
  } cases[] = {{1199, "19:59"}, {1200, "20:00"}, {180, "03:00"}, {59, "00:59"}, {0, "00:00"}, {3665, "01:05"}};
  for (const Case& c : cases) EXPECT_EQ(ActivePotionUIController::FormatRemaining(c.remaining), c.text) << c.remaining;
}

TEST_F(PotionTest, ASecondPotionReplacesTheFirstAndTheSaveLacksTheDrunkUnit) {
  Inventory();
  Step();
  Display();
  Step();
  // Two units, so that after one is drunk the save must show 1. With a single unit, a missing
  // entry would look the same as a correct save.
  InventoryItemInstance* furies = Give(fury, 1, 2);
  const float crit = hero->currentCritChance;
  ASSERT_TRUE(inventory->UseConsumableItem(furies));
  EXPECT_FLOAT_EQ(hero->currentCritChance, crit + 10);
  EXPECT_EQ(VoziDAZ::GetString("activePotionId", ""), "Fury");
  EXPECT_EQ(VoziDAZ::GetString("activePotionExpirationTimeUnix", ""), std::to_string(kNow + 1200));
  EXPECT_EQ(SavedUnits("Fury"), 1) << "the save the potion makes already lacks the unit drunk";
  EXPECT_EQ(display->timerText->text, "20:00");

  engine::Clock::Advance(1);
  // Moving the clock does not redraw the text; the display reads the new time on its next frame.
  Step();
  EXPECT_EQ(display->timerText->text, "19:59");

  // With the second above, this makes 300 seconds gone. The second potion then gets a full 1200
  // from that point, so its end is 300 + 1200 = 1500 after the start and the first potion's 900
  // unused seconds are dropped.
  engine::Clock::Advance(299);
  ASSERT_TRUE(inventory->UseConsumableItem(Give(swift)));
  EXPECT_FLOAT_EQ(hero->currentCritChance, crit) << "the first potion's buff ends at once";
  // 50 is the hero's critical damage without a potion and 20 is what Swift adds; the same 50 must
  // come back when it ends.
  EXPECT_FLOAT_EQ(hero->currentCritDamage, 50 + 20);
  EXPECT_EQ(VoziDAZ::GetString("activePotionId", ""), "Swift");
  EXPECT_EQ(VoziDAZ::GetString("activePotionExpirationTimeUnix", ""), std::to_string(kNow + 300 + 1200));
  EXPECT_EQ(inventory->currentActivePotion, swift);
  EXPECT_EQ(Units(fury), 1);

  // The frame the time runs out ends the effect with a save.
  engine::Clock::Advance(1200);
  // The clock now stands exactly at the end time, so zero seconds left already counts as over.
  Step();
  EXPECT_EQ(inventory->currentActivePotion, nullptr);
  EXPECT_FLOAT_EQ(hero->currentCritDamage, 50);
  EXPECT_EQ(VoziDAZ::GetString("activePotionId", "x"), "");
  EXPECT_EQ(VoziDAZ::GetString("activePotionExpirationTimeUnix", ""), "0");
  EXPECT_FALSE(display->panelRoot->activeSelf());
}

// A scene change takes the countdown with its scene; the run-long inventory finds the next scene's.
TEST_F(PotionTest, TheNextScenesCountdownShowsThePotionDrunkAfterTheOldOneWent) {
  Inventory();
  Step();
  Display();
  Step();
  ASSERT_TRUE(inventory->UseConsumableItem(Give(fury)));
  ActivePotionUIController* first = display;
  EXPECT_EQ(first->timerText->text, "20:00");
  // By object id: the next scene's countdown may be made in the old one's memory.
  const int firstId = first->gameObject().GetInstanceID();
  world->Destroy(&first->gameObject());
  // Lets the old countdown go before the new one is made, as in a scene change.
  Step();
  Display();
  Step();
  // A minute of the first potion has passed, so a display still showing that one would not read
  // 20:00.
  engine::Clock::Advance(60);
  ASSERT_TRUE(inventory->UseConsumableItem(Give(swift)));
  EXPECT_NE(display->gameObject().GetInstanceID(), firstId);
  EXPECT_TRUE(display->panelRoot->activeSelf());
  EXPECT_EQ(display->potionNameText->text, swift->itemName);
  EXPECT_EQ(display->timerText->text, "20:00");
}

// The saved end time is not taken as it stands: it must be a number, lie after the present second
// and belong to a potion, and it is cut to 1200 seconds from now. An end 100000 seconds ahead
// therefore becomes kNow + 1200.
TEST_F(PotionTest, ARestoredPotionRunsOnlyWhileItsTimeLastsAndNeverLongerThanAFullOne) {
  struct Case {
    const char* name;
    std::string id;
    std::string end;
    bool restored;
    int64_t expectedEnd;
  } cases[] = {
      {"three minutes left", "Fury", std::to_string(kNow + 180), true, kNow + 180},
      {"expired", "Fury", std::to_string(kNow - 1), false, 0},
      {"ends now", "Fury", std::to_string(kNow), false, 0},
      {"far future is capped", "Fury", std::to_string(kNow + 100000), true, kNow + 1200},
      {"not a number", "Fury", "soon", false, 0},
      {"not a potion", "Sword", std::to_string(kNow + 100), false, 0},
      {"no id", "", std::to_string(kNow + 100), false, 0},
  };
  Inventory();
  Step();
  Display();
  Step();
  // Taken once, before the loop, so that a buff left over from one case shows up in the next.
  const float crit = hero->currentCritChance;
  // The order matters. The first case puts the buff on and the expired one right after it must
  // take it off again; likewise the capped case comes before the ones that are refused.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restore(c.id, c.end);
    EXPECT_EQ(inventory->currentActivePotion, c.restored ? fury : nullptr);
    EXPECT_EQ(inventory->activePotionExpirationTimeUnix, c.expectedEnd);
    EXPECT_FLOAT_EQ(hero->currentCritChance, c.restored ? crit + 10 : crit);
    EXPECT_EQ(display->isActive, c.restored);
    if (c.restored) {
      EXPECT_EQ(display->timerText->text, c.expectedEnd == kNow + 180 ? "03:00" : "20:00");
    }
    EXPECT_EQ(VoziDAZ::GetString("activePotionId", ""), c.id) << "the keys keep their values";
  }
}

// The potion is restored while there is no hero to carry it, so the buff has to reach the hero
// when one appears.
TEST_F(PotionTest, ANewHeroTakesTheRunningPotion) {
  Inventory(false);
  Restore("Fury", std::to_string(kNow + 600));
  MakeHero();
  // Written as a number because both heroes are measured against it, and no hero exists yet to
  // read it from.
  const float base = 5;
  Step(3);
  EXPECT_FLOAT_EQ(hero->currentCritChance, base + 10);
  // Its time ran out while no display counted: the next hero drops the buff.
  engine::Clock::Advance(601);
  world->Destroy(&hero->gameObject());
  Step();
  // The object is gone after the step, so the pointer is cleared before a new hero is made.
  hero = nullptr;
  MakeHero();
  Step(3);
  EXPECT_FLOAT_EQ(hero->currentCritChance, base);
}

// Tests the quick-heal button alone, with a count text and an overlay made by hand instead of the
// battle screen.
class QuickHealTest : public ItemsTest {
 protected:
  void SetUp() override {
    ItemsTest::SetUp();
    Inventory();
    engine::GameObject* go = world->CreateObject("QuickHeal");
    // Kept inactive while its parts are attached, so the button's component starts with its text
    // and overlay already in place.
    go->SetActive(false);
    button = go->AddComponent<engine::Button>();
    quick = go->AddComponent<game::QuickHealButton>();
    quick->potionCountText =
        engine::RectTransform::Create(*world, "Count", &go->transform())->gameObject().AddComponent<engine::Text>();
    quick->cooldownOverlay =
        engine::RectTransform::Create(*world, "Overlay", &go->transform())->gameObject().AddComponent<engine::Image>();
    go->SetActive(true);
    Step();
  }
  // Returns the first matching stack only, which is enough here because each test gives a kind of
  // potion once after emptying the bag.
  int Units(const game::ItemData* d) const {
    for (const auto& item : inventory->inventoryItems)
      if (item->itemTypeData == d) return item->quantity;
    return 0;
  }
  engine::Button* button = nullptr;
  game::QuickHealButton* quick = nullptr;
};

// The choice follows the hero's share of health: at 5 and 20 percent the medium potion goes first,
// at 50 percent the small one.
TEST_F(QuickHealTest, ThePotionFitsTheHealth) {
  struct Case {
    float share;
    const game::ItemData* used;
  } cases[] = {{0.05f, healMedium}, {0.2f, healMedium}, {0.5f, heal}};
  for (const Case& c : cases) {
    // Each case starts from 2 small and 3 medium. Drinking a small one leaves 1 and 3, and a
    // medium one leaves 2 and 2, so the counts tell which was used.
    inventory->InitializeEmptyInventory();
    Give(heal, 1, 2);
    Give(healMedium, 1, 3);
    hero->hp = hero->maxHP * c.share;
    // Clears the wait left by the previous case's press, which would otherwise keep the button
    // disabled.
    quick->cooldownTimer = 0;
    Step();
    EXPECT_EQ(quick->potionCountText->text, "5");
    EXPECT_TRUE(button->interactable) << c.share;
    button->Press();
    EXPECT_EQ(Units(c.used), c.used == heal ? 1 : 2) << c.share;
    EXPECT_EQ(Units(c.used == heal ? healMedium : heal), c.used == heal ? 3 : 2) << c.share;
  }
  // Nearly dead with a large potion: the large one.
  Give(healLarge, 1, 1);
  hero->hp = hero->maxHP * 0.05f;
  quick->cooldownTimer = 0;
  Step();
  button->Press();
  EXPECT_EQ(Units(healLarge), 0);
}

TEST_F(QuickHealTest, FullHealthDisablesAndADrinkWaitsFiveSeconds) {
  Give(heal, 1, 2);
  Give(healMedium, 1, 3);
  Step();
  EXPECT_FALSE(button->interactable) << "at full health";
  EXPECT_TRUE(quick->potionCountText->gameObject().activeSelf());

  hero->hp = 10;
  Step();
  ASSERT_TRUE(button->interactable);
  button->Press();
  // Read with no frame in between: the press itself updates the count, from 2 + 3 = 5 to 4.
  EXPECT_EQ(quick->potionCountText->text, "4");
  EXPECT_FLOAT_EQ(quick->cooldownOverlay->fillAmount, 0);
  StepSeconds(2.5f);
  EXPECT_FALSE(button->interactable) << "potions remain, but the cooldown runs";
  // 2.5 of the 5 seconds is a fill of 0.5. The tolerance of 0.05 allows a quarter of a second of
  // frame rounding.
  EXPECT_NEAR(quick->cooldownOverlay->fillAmount, 0.5f, 0.05f);
  // 2.5 + 2.6 = 5.1 seconds, just past the cooldown. The button comes back only because the hero
  // is still hurt and potions remain.
  StepSeconds(2.6f);
  EXPECT_TRUE(button->interactable);
  EXPECT_FLOAT_EQ(quick->cooldownOverlay->fillAmount, 1);

  // The cooldown is over at this point, so the empty bag is what disables the button. The count is
  // set to 0 and its text is hidden as well.
  inventory->InitializeEmptyInventory();
  Step();
  EXPECT_FALSE(button->interactable);
  EXPECT_EQ(quick->potionCountText->text, "0");
  EXPECT_FALSE(quick->potionCountText->gameObject().activeSelf());
}

}  // namespace
}  // namespace itemstest
