// The pickup prompt: which ground item the HUD's button offers, and what pressing it does.
#include <gtest/gtest.h>

#include "engine/render/Texture.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "game/characters/Player/PlayerInteraction.hpp"
#include "tests/game/characters/HudFixture.hpp"

namespace {

using namespace engine;
using game::PlayerInteraction;
using hudtest::FakePickup;

// Tests the prompt that offers one ground item at a time. Pickups register with PlayerInteraction,
// which keeps the eligible ones in order and hands the first to the HUD; a press on the HUD's
// button picks that item up and moves the focus to the next, or hides the prompt when none is
// left. Pickups that are switched off or destroyed drop out when the focus is next updated. The
// final tests call the HUD directly and add a second PlayerInteraction.
class HudPickupTest : public hudtest::HudTest {
 protected:
  void SetUp() override {
    // The base set-up has to run first, since it creates the HUD that carries the
    // PlayerInteraction fetched next.
    HudTest::SetUp();
    prompt = PlayerInteraction::Instance();
    ASSERT_NE(prompt, nullptr) << "the HUD carries the prompt logic";
    sword.itemID = "LongSword";
    sword.itemIcon = Sprite::Whole(Texture::Solid(8, 8, {200, 200, 220}, "sword"));
    shield.itemID = "WoodenBuckler";  // no icon
    potion.itemID = "HealthPotion_Small";
    ticket.itemID = "ArenaTicket_Standard";
  }

  PlayerInteraction* prompt = nullptr;
  // Dropped pickups refer to these by address, so they are fixture members that last for the whole
  // test.
  game::ItemData sword, shield;
  game::ConsumableData potion;
  game::ArenaTicketData ticket;
};

TEST_F(HudPickupTest, FirstItemInReachIsOfferedThenTheNextAfterPickup) {
  FakePickup* a = Drop("Sword", &sword);
  FakePickup* b = Drop("Shield", &shield);
  prompt->RegisterInteractable(a);
  prompt->RegisterInteractable(b);
  ASSERT_TRUE(hud->IsPickupUIVisible());
  EXPECT_EQ(hud->GetCurrentPickupTarget(), a);
  EXPECT_EQ(hud->iconPickup->sprite, sword.itemIcon);
  EXPECT_TRUE(hud->iconPickup->enabled());

  // The pickup is counted and the focus moves on within the press itself. The object is only gone
  // after the Step, so its counter can still be read here.
  hud->buttonPickup->Press();
  EXPECT_EQ(a->pickups, 1);
  EXPECT_EQ(hud->GetCurrentPickupTarget(), b);
  EXPECT_FALSE(hud->iconPickup->enabled()) << "an item without an icon shows none";
  Step();
  EXPECT_EQ(world->Find("Sword"), nullptr);

  hud->OnPickupButtonPressed();
  EXPECT_EQ(b->pickups, 1);
  EXPECT_FALSE(hud->IsPickupUIVisible());
  EXPECT_TRUE(prompt->interactablesInRange.empty());
}

TEST_F(HudPickupTest, ConsumablesTicketsAndEmptyPickupsAreNeverListed) {
  // What the pickup holds decides: consumables and tickets are turned away, and so are a pickup
  // without an item and a null pointer.
  prompt->RegisterInteractable(Drop("Potion", &potion));
  prompt->RegisterInteractable(Drop("Ticket", &ticket));
  prompt->RegisterInteractable(Drop("Empty", nullptr));
  prompt->RegisterInteractable(nullptr);
  EXPECT_TRUE(prompt->interactablesInRange.empty());
  EXPECT_FALSE(hud->IsPickupUIVisible());
}

TEST_F(HudPickupTest, RegisteringTwiceListsOnce) {
  FakePickup* a = Drop("Sword", &sword);
  prompt->RegisterInteractable(a);
  // The second call must find the existing entry; a duplicate would keep the item listed after one
  // removal.
  prompt->RegisterInteractable(a);
  EXPECT_EQ(prompt->interactablesInRange.size(), 1u);
}

TEST_F(HudPickupTest, ItemDeactivatedWhileOfferedLeavesAtTheNextFocusUpdate) {
  FakePickup* a = Drop("Sword", &sword);
  FakePickup* b = Drop("Shield", &shield);
  prompt->RegisterInteractable(a);
  prompt->RegisterInteractable(b);
  // Switching the object off does not notify the prompt, so the old offer stands until UpdateFocus
  // drops inactive entries.
  a->gameObject().SetActive(false);
  EXPECT_EQ(hud->GetCurrentPickupTarget(), a) << "nothing changes until the focus is updated";
  prompt->UpdateFocus();
  EXPECT_EQ(hud->GetCurrentPickupTarget(), b);
  ASSERT_EQ(prompt->interactablesInRange.size(), 1u);
}

TEST_F(HudPickupTest, LeavingReachHidesThePromptWhenNothingRemains) {
  FakePickup* a = Drop("Sword", &sword);
  prompt->RegisterInteractable(a);
  prompt->UnregisterInteractable(a);
  EXPECT_FALSE(hud->IsPickupUIVisible());
  EXPECT_EQ(hud->GetCurrentPickupTarget(), nullptr);
  EXPECT_FALSE(prompt->currentlyFocusedInteractable);
}

TEST_F(HudPickupTest, DestroyedPickupIsNeverCalledAgain) {
  FakePickup* a = Drop("Sword", &sword);
  prompt->RegisterInteractable(a);
  // Destruction takes effect in the Step, after which the raw pointer is dangling and only the
  // HUD's handle may be asked.
  world->Destroy(&a->gameObject());
  Step();
  EXPECT_EQ(hud->GetCurrentPickupTarget(), nullptr) << "the handle reads none once the pickup is gone";
  // With no live target the press picks up nothing, yet it still clears the stale entry and hides
  // the prompt.
  hud->OnPickupButtonPressed();  // must not reach the removed pickup
  EXPECT_FALSE(hud->IsPickupUIVisible());
  EXPECT_TRUE(prompt->interactablesInRange.empty());
}

TEST_F(HudPickupTest, ShowRequestsFollowTheirRules) {
  FakePickup* a = Drop("Sword", &sword);
  FakePickup* b = Drop("Shield", &shield);
  // Neither pickup is registered here, so the results come from the HUD's own checks.
  hud->ShowPickupUI(a);
  ASSERT_EQ(hud->GetCurrentPickupTarget(), a);

  b->gameObject().SetActive(false);
  hud->ShowPickupUI(b);
  EXPECT_EQ(hud->GetCurrentPickupTarget(), a) << "a vanished pickup that is not on offer is ignored";

  // The same request as for b, but for the pickup on offer: now it hides the prompt instead of
  // being ignored.
  a->gameObject().SetActive(false);
  hud->ShowPickupUI(a);
  EXPECT_FALSE(hud->IsPickupUIVisible()) << "the offered pickup vanished";

  // Active again, the pickup can be offered once more, so the next request fails only because its
  // item is gone.
  a->gameObject().SetActive(true);
  hud->ShowPickupUI(a);
  a->item = nullptr;
  hud->ShowPickupUI(a);
  EXPECT_FALSE(hud->IsPickupUIVisible()) << "a pickup holding nothing";
}

TEST_F(HudPickupTest, SecondPromptLogicRemovesItselfOnly) {
  GameObject* other = world->CreateObject("Other");
  // Unlike a second HUD, which takes its whole object with it, a second PlayerInteraction removes
  // just the component.
  other->AddComponent<PlayerInteraction>();
  Step();
  EXPECT_EQ(PlayerInteraction::Instance(), prompt);
  EXPECT_NE(world->Find("Other"), nullptr) << "the object it sat on stays";
  EXPECT_EQ(other->GetComponent<PlayerInteraction>(), nullptr);
}

}  // namespace
