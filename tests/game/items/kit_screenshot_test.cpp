// The hero in the hub on a first launch, wearing the kit the start-up loader gave.
#include <gtest/gtest.h>

#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "game/characters/CharacterBuilder.hpp"
#include "game/characters/Player/CharacterControls.hpp"
#include "game/items/Inventory/InventoryManager.hpp"
#include "tests/support/GameScreenshot.hpp"

namespace {

using testsupport::Pixels;

class KitScreenshotTest : public testsupport::GameScreenshotTest {
 protected:
  KitScreenshotTest() : GameScreenshotTest("item_screens") {}
};

TEST_F(KitScreenshotTest, TheHeroWearsTheKitInTheHub) {
  StepSeconds(1.0f);
  engine::GameObject* heroObject = world->FindWithTag("Player");
  ASSERT_NE(heroObject, nullptr);
  auto* hero = heroObject->GetComponent<game::CharacterControls>();
  ASSERT_NE(hero, nullptr);
  game::InventoryManager* inventory = game::InventoryManager::Instance();
  ASSERT_NE(inventory, nullptr);
  EXPECT_EQ(inventory->equippedItems.size(), 5u);
  game::CharacterBuilder* look = hero->characterBuilder.Get();
  ASSERT_NE(look, nullptr);
  EXPECT_EQ(look->Helmet, "MilitiamanHelmet");
  EXPECT_EQ(look->Armor, "LeatherArmor");
  EXPECT_EQ(look->Weapon, "IronSword");
  EXPECT_EQ(look->Shield, "WoodenBuckler");
  EXPECT_EQ(look->Cape, "RedCape");
  EXPECT_FLOAT_EQ(hero->maxHP, 210);
  EXPECT_FLOAT_EQ(hero->currentBlockChance, 15);

  // Close on the hero, so the kit can be seen.
  engine::Camera::main()->orthographicSize = 2.5f;
  engine::Vector3 at = heroObject->transform().position();
  engine::Camera::main()->transform().SetPosition({at.x, at.y + 0.8f, -10});
  Pixels shot = screen->Capture("hub_hero_kit.png", 2);
  ASSERT_FALSE(shot.IsBlank());
  heroObject->SetActive(false);
  Pixels without = screen->Render();
  heroObject->SetActive(true);
  int changed = 0;
  for (int y = 0; y < shot.height; y += 2)
    for (int x = 0; x < shot.width; x += 2)
      if (!testsupport::Near(shot.At(x, y), without.At(x, y), 4)) ++changed;
  EXPECT_GT(changed, 800) << "the hero in the kit fills part of the picture";
}

}  // namespace
