// The hero as its template builds it, in the first launch's kit, fights training dummies with each weapon: a tap locks the
// dummy, the hero walks into reach, the attack clips' hit frames strike, arrows and fireballs fly,
// and the dummy falls and goes. Dummies that strike back can kill the hero.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider2D.hpp"
#include "game/characters/CharacterBuilder.hpp"
#include "game/content/PersistentManagers.hpp"
#include "game/items/Data/ItemDatabase.hpp"
#include "game/core/Vault.hpp"
#include "tests/game/characters/HeroFixture.hpp"

namespace herotest {
namespace {

using game::HeroTemplates;
using game::WeaponCategory;
using game::WeaponType;

class HeroWeaponsTest : public HeroTest {
 protected:
  // The first launch's kit as the start-up loader gives it, then a weapon of that kind and damage.
  GameObject* Arm(WeaponCategory category, float damage) {
    MakeInventory();
    inventory->itemDatabase = game::ItemDatabase::Default();
    game::PersistentManagers::AuthorStarterKit(*inventory);
    GameObject* heroObject = HeroTemplates::SpawnHero(*world, {0, 0, 0});
    hero = heroObject->GetComponent<game::CharacterControls>();
    movement = heroObject->GetComponent<game::CharacterMovement>();
    inventory->GrantStartingEquipment();
    Wield(category, damage);
    Step(3);
    return heroObject;
  }
  void Wield(WeaponCategory category, float damage) {
    auto weapon = std::make_shared<game::WeaponData>();
    weapon->itemID = "Test_Weapon";
    weapon->category = category;
    weapon->baseDamage = damage;
    weapon->builderWeaponName = category == WeaponCategory::Bow     ? "ShortBow"
                                : category == WeaponCategory::Staff ? "ApprenticeWand"
                                                                    : "IronSword";
    weapon->OnValidate();
    weapons.push_back(weapon);
    inventory->RequestEquipToggle(inventory->AddItem(weapon.get(), 1, 1));
  }
  std::vector<std::shared_ptr<game::WeaponData>> weapons;
  game::TrainingDummy* Dummy(Vector2 at, float damage = 0) {
    GameObject* go = HeroTemplates::SpawnTrainingDummy(*world, {at.x, at.y, 0});
    auto* dummy = go->GetComponent<game::TrainingDummy>();
    dummy->attackDamage = damage;
    return dummy;
  }
  // Taps the dummy and keeps pressing attack until it is gone; the seconds it took, or -1.
  float FightUntilGone(game::TrainingDummy* dummy, float limit) {
    engine::Ref<GameObject> target = &dummy->gameObject();
    TapWorld(dummy->transform().position().xy() + Vector2{0, 0.4f});
    EXPECT_EQ(hero->lockedTarget, target);
    // The walk ends in the first strike; every later request would stop a walk, so wait for it.
    float elapsed = 0;
    while (movement->IsMoving() && elapsed < limit) {
      Step();
      elapsed += 1.0f / 60;
    }
    while (target && !target->IsDestroyed() && elapsed < limit) {
      PressKey("space");
      StepSeconds(0.2f);
      elapsed += 0.2f + 2.0f / 60;
    }
    return target && !target->IsDestroyed() ? -1 : elapsed;
  }
};

TEST_F(HeroWeaponsTest, TheTemplateHasEverythingTheHeroNeeds) {
  GameObject* go = Arm(WeaponCategory::Sword, 10);
  EXPECT_EQ(go->tag, "Player");
  EXPECT_EQ(go->layer, Layer("Player"));
  for (const char* child : {"Body", "Target", "MoveDust", "HeadPoint", "AttackPointLeft", "AttackPointRight"})
    EXPECT_NE(go->transform().Find(child), nullptr) << child;
  EXPECT_TRUE(go->GetComponent<engine::Rigidbody2D>());
  EXPECT_TRUE(go->GetComponent<engine::CircleCollider2D>());
  EXPECT_TRUE(go->GetComponent<game::CharacterMovement>());
  EXPECT_TRUE(go->GetComponent<game::InputHandler>());
  ASSERT_TRUE(hero->character);
  EXPECT_TRUE(hero->character->Animator);
  EXPECT_TRUE(hero->characterBuilder);
  EXPECT_TRUE(hero->healthBar);
  EXPECT_EQ(hero->attackPoint.size(), 2u);
  EXPECT_EQ(hero->currentWeaponType, WeaponType::Sword);
  EXPECT_FLOAT_EQ(hero->currentWeaponDamage, 10);
  EXPECT_FLOAT_EQ(hero->maxHP, 210);  // 150 and the helmet's 20, the tunic's 30, the buckler's 10
  EXPECT_FLOAT_EQ(hero->currentBlockChance, 15);  // the buckler, held with the sword
  EXPECT_EQ(hero->characterBuilder->Weapon, "IronSword");
  EXPECT_EQ(hero->characterBuilder->Shield, "WoodenBuckler");
  EXPECT_EQ(hero->characterBuilder->Helmet, "MilitiamanHelmet");
  EXPECT_EQ(hero->characterBuilder->Cape, "RedCape");
  EXPECT_EQ(hero->characterBuilder->Back, "BackSword");
  EXPECT_NE(hero->characterBuilder->Texture(), nullptr);
}

TEST_F(HeroWeaponsTest, TheSwordWalksUpAndStrikes) {
  Arm(WeaponCategory::Sword, 25);
  game::TrainingDummy* dummy = Dummy({5, 1});
  float took = FightUntilGone(dummy, 12);
  EXPECT_GT(took, 0) << "the dummy should fall to the sword";
  EXPECT_LT(hero->transform().position().x, 4);  // it stopped in reach, short of the dummy
  EXPECT_GT(hero->transform().position().x, 2.5f);
}

TEST_F(HeroWeaponsTest, TheBowShootsFromWhereItStands) {
  Arm(WeaponCategory::Bow, 25);
  game::TrainingDummy* dummy = Dummy({6, 0});
  float took = FightUntilGone(dummy, 12);
  EXPECT_GT(took, 0) << "the dummy should fall to arrows";
  EXPECT_LT(hero->transform().position().x, 0.5f);  // already within the bow's reach
}

TEST_F(HeroWeaponsTest, TheWandBurnsADummyAndItsNeighbour) {
  Arm(WeaponCategory::Staff, 25);
  game::TrainingDummy* dummy = Dummy({6, 0});
  game::TrainingDummy* neighbour = Dummy({6.5f, 1.2f});
  engine::Ref<game::TrainingDummy> next = neighbour;
  float took = FightUntilGone(dummy, 12);
  EXPECT_GT(took, 0) << "the dummy should fall to fireballs";
  EXPECT_TRUE(!next || next->hp < next->maxHP) << "the splash reaches the neighbour";
}

TEST_F(HeroWeaponsTest, EquippingAnotherWeaponChangesTheAttack) {
  Arm(WeaponCategory::Sword, 10);
  Wield(WeaponCategory::Bow, 10);
  EXPECT_EQ(hero->currentWeaponType, WeaponType::Bow);
  EXPECT_EQ(hero->characterBuilder->Back, "LeatherQuiver");
  EXPECT_EQ(hero->characterBuilder->Shield, "") << "the buckler comes off with the sword";
  Wield(WeaponCategory::Staff, 10);
  EXPECT_EQ(hero->currentWeaponType, WeaponType::Wand);
  Wield(WeaponCategory::Sword, 10);
  EXPECT_EQ(hero->currentWeaponType, WeaponType::Sword);
}

TEST_F(HeroWeaponsTest, DummiesThatStrikeBackKillTheHero) {
  Arm(WeaponCategory::Sword, 0);
  game::Vault::sessionGold = 9;
  hero->currentBlockChance = 0;
  hero->dodgeChance = 0;
  Dummy({1.2f, 0}, 110);
  StepSeconds(2);
  EXPECT_FLOAT_EQ(hero->hp, 100);  // one blow every 1.5 s
  StepSeconds(1.2f);
  EXPECT_TRUE(hero->IsDead());
  StepSeconds(1.5f);
  EXPECT_EQ(world->FindFirst<game::CharacterControls>(), nullptr) << "the dying clip ends in Death";
  EXPECT_EQ(game::Vault::GetSessionGold(), 5);  // 4.5 lost rounds to the even 4
}

// Walls stop the hero: it walks through its body, not its transform.
TEST_F(HeroWeaponsTest, AWallStopsTheWalkToATarget) {
  Arm(WeaponCategory::Sword, 10);
  GameObject* wall = world->CreateObject("Wall");
  wall->layer = Layer("Obstacles");
  wall->transform().SetPosition({2.5f, 0, 0});
  wall->AddComponent<engine::BoxCollider2D>()->SetSize({0.5f, 6});
  game::TrainingDummy* dummy = Dummy({6, 0});
  TapWorld(dummy->transform().position().xy() + Vector2{0, 0.4f});
  StepSeconds(2);
  EXPECT_LT(hero->transform().position().x, 2.25f - 0.29f);
  EXPECT_FLOAT_EQ(dummy->hp, dummy->maxHP);
}

}  // namespace
}  // namespace herotest
