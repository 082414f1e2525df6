// The hero's numbers: base values, equipment, the potion, the talent stats and their save keys.
#include <gtest/gtest.h>

#include "engine/platform/Clock.hpp"
#include "game/characters/CharacterBuilder.hpp"
#include "game/items/Data/CapeData.hpp"
#include "game/items/Data/PotionData.hpp"
#include "game/items/Data/ShieldData.hpp"
#include "tests/game/characters/HeroFixture.hpp"

namespace herotest {
namespace {

using game::EquipmentSlotType;
using game::StatType;
using game::TalentModificationOperation;
using game::WeaponCategory;
using game::WeaponType;

// Checks how the hero's numbers come about: base values, equipped items and an optional potion are
// combined by a recalculation, and the tests read the results from the hero, its movement and its
// character builder. A test fills the slots first and then triggers the recalculation, either
// directly or through a potion or a base-stat talent, which start it themselves. Without an
// inventory the recalculation changes nothing. Talent stats take a second path: they are looked up
// by name, modified, kept within bounds, loaded from save keys at creation and written back by a
// reset.
class HeroStatsTest : public HeroTest {
 protected:
  game::WeaponData Weapon(WeaponCategory category, const char* part) {
    game::WeaponData w;
    w.category = category;
    w.builderWeaponName = part;
    return w;
  }
  game::PotionData Potion(std::vector<game::PotionEffect> effects) {
    game::PotionData p;
    p.effects = std::move(effects);
    return p;
  }
};

TEST_F(HeroStatsTest, CreationSetsTheBaseNumbers) {
  MakeHero();
  EXPECT_FALSE(hero->canSelfHeal);
  EXPECT_FLOAT_EQ(hero->maxHP, 150);
  EXPECT_FLOAT_EQ(hero->hp, 150);
  EXPECT_FLOAT_EQ(hero->currentCritChance, 5);
  EXPECT_FLOAT_EQ(hero->currentCritDamage, 50);
  EXPECT_EQ(hero->movement.Get(), movement);
  EXPECT_FLOAT_EQ(hero->_initialBaseMaxHP, 150);
  EXPECT_EQ(hero->_initialMaxRicochets, 3);
  EXPECT_FLOAT_EQ(hero->CurrentAttackSpeed(), 1);
  // So large a negative modifier would push the speed below zero; the result stops at 0.1, which
  // keeps it positive.
  hero->currentAttackSpeedModifier = -5;
  EXPECT_FLOAT_EQ(hero->CurrentAttackSpeed(), 0.1f);
}

TEST_F(HeroStatsTest, ItemsAndPotionMakeTheMaximum) {
  MakeHero();
  game::ArmorData chest;
  Equip(EquipmentSlotType::Chest, &chest, {{StatType::Health, 50}, {StatType::Armor, 7}});
  // The last field marks a percentage. It acts on base plus items, and the flat 30 follows; adding
  // the 30 first would give (200 + 30) x 1.2 = 276.
  game::PotionData potion = Potion({{game::StatBuffType::MaxHP, 0.2f, true}, {game::StatBuffType::MaxHP, 30, false}});
  hero->ApplyPotionBuff(&potion);
  EXPECT_FLOAT_EQ(hero->maxHP, 270);  // (150 + 50) x 1.2 + 30
  EXPECT_FLOAT_EQ(hero->currentTotalDefense, 7);
  // Removing the potion recalculates by itself, which leaves 150 + 50.
  hero->RemovePotionBuff();
  EXPECT_FLOAT_EQ(hero->maxHP, 200);
}

TEST_F(HeroStatsTest, RaisingTheMaximumKeepsTheRatioLoweringItOnlyClamps) {
  MakeHero();
  game::ArmorData chest;
  Equip(EquipmentSlotType::Chest, &chest, {{StatType::Health, 50}});
  hero->RecalculateStatsAndVisuals();
  ASSERT_FLOAT_EQ(hero->maxHP, 200);
  // Half of 200, so the hero must still be at half when the helmet lifts the maximum: 100 / 200 x
  // 250 = 125.
  hero->hp = 100;
  game::ArmorData helmet;
  Equip(EquipmentSlotType::Head, &helmet, {{StatType::Health, 50}});
  hero->RecalculateStatsAndVisuals();
  EXPECT_FLOAT_EQ(hero->maxHP, 250);
  EXPECT_FLOAT_EQ(hero->hp, 125);
  // Health of 125 still fits under 200, so it stays. Keeping the ratio on the way down would give
  // 100.
  Unequip(EquipmentSlotType::Head);
  hero->RecalculateStatsAndVisuals();
  EXPECT_FLOAT_EQ(hero->maxHP, 200);
  EXPECT_FLOAT_EQ(hero->hp, 125);
}

TEST_F(HeroStatsTest, WhileDyingOnlyTheClampApplies) {
  MakeHero();
  MakeInventory();
  hero->hp = 50;
  // This flag switches the ratio rule off, so a change of gear can't give a dying hero health
  // back.
  hero->preDeath = true;
  game::ArmorData cursed;
  // 150 - 110 leaves a maximum of 40, below the current 50, so the clamp cuts health to 40.
  Equip(EquipmentSlotType::Chest, &cursed, {{StatType::Health, -110}});
  hero->RecalculateStatsAndVisuals();
  EXPECT_FLOAT_EQ(hero->maxHP, 40);
  EXPECT_FLOAT_EQ(hero->hp, 40);
  // Health is now 40 of 40. The ratio rule would lift it to 150 of 150 here, but it has to stay at
  // 40.
  Unequip(EquipmentSlotType::Chest);
  hero->RecalculateStatsAndVisuals();
  EXPECT_FLOAT_EQ(hero->maxHP, 150);
  EXPECT_FLOAT_EQ(hero->hp, 40);
}

TEST_F(HeroStatsTest, WithoutAnInventoryNothingIsRecalculated) {
  MakeHero();
  // Neither 9 nor 123 would come out of a recalculation for an unequipped hero, so finding both
  // unchanged shows that nothing was written.
  hero->currentWeaponDamage = 9;
  hero->maxHP = 123;
  hero->RecalculateStatsAndVisuals();
  EXPECT_FLOAT_EQ(hero->currentWeaponDamage, 9);
  EXPECT_FLOAT_EQ(hero->maxHP, 123);
}

TEST_F(HeroStatsTest, StatsAddUpAcrossItemsAndThePotion) {
  MakeHero();
  game::WeaponData sword = Weapon(WeaponCategory::Sword, "IronSword");
  game::ShieldData shield;
  Equip(EquipmentSlotType::Weapon, &sword,
        {{StatType::Damage, 12}, {StatType::CritChance, 3}, {StatType::AttackSpeed, 0.1f}});
  Equip(EquipmentSlotType::Shield, &shield, {{StatType::BlockChance, 20}, {StatType::MovementSpeed, 0.5f}});
  // The two move speed entries end up in different places: the flat 1 joins the shield's 0.5 in
  // itemMoveSpeedBonus, while the 0.2 percentage becomes potionSpeedMultiplier, 1 + 0.2.
  game::PotionData potion = Potion({{game::StatBuffType::CritChance, 2, false},
                                    {game::StatBuffType::CritDamage, 10, false},
                                    {game::StatBuffType::AttackSpeed, 0.2f, false},
                                    {game::StatBuffType::MoveSpeed, 1, false},
                                    {game::StatBuffType::MoveSpeed, 0.2f, true}});
  hero->ApplyPotionBuff(&potion);
  EXPECT_FLOAT_EQ(hero->currentWeaponDamage, 12);
  // Base 5, the sword's 3 and the potion's 2. Critical damage adds up the same way, 50 + 10.
  EXPECT_FLOAT_EQ(hero->currentCritChance, 10);
  EXPECT_FLOAT_EQ(hero->currentCritDamage, 60);
  EXPECT_FLOAT_EQ(hero->currentBlockChance, 20);
  // 0.1 and 0.2 have no exact binary form, so their sum is compared with a tolerance.
  EXPECT_NEAR(hero->currentAttackSpeedModifier, 0.3f, 1e-6f);
  EXPECT_FLOAT_EQ(movement->itemMoveSpeedBonus, 1.5f);
  EXPECT_FLOAT_EQ(movement->potionSpeedMultiplier, 1.2f);

  game::PotionData empty;
  hero->ApplyPotionBuff(&empty);  // no effects: the buff goes
  // Base 5 and the sword's 3 remain, so only the potion's share was dropped.
  EXPECT_FLOAT_EQ(hero->currentCritChance, 8);
  EXPECT_FLOAT_EQ(movement->potionSpeedMultiplier, 1);
}

TEST_F(HeroStatsTest, AStillRunningSavedPotionIsAppliedAnExpiredOneIsNot) {
  // Overrides just the lookup of the saved potion, so the test can set the potion and its expiry
  // directly.
  struct PotionInventory : game::InventoryManager {
    const game::PotionData* potion = nullptr;
    int64_t expiry = 0;
    std::pair<const game::PotionData*, int64_t> GetLoadedPotionInfo() const override { return {potion, expiry}; }
  };
  auto* inv = world->CreateObject("Inventory")->AddComponent<PotionInventory>();
  MakeHero();
  game::PotionData potion = Potion({{game::StatBuffType::MaxHP, 50, false}});
  inv->potion = &potion;
  // A fixed clock lets the test sit exactly on the boundary: expiry 1001 is still running at 1000.
  engine::Clock::SetFixed(1000);
  inv->expiry = 1001;
  hero->ApplyPotentiallyLoadedPotionBuff();
  EXPECT_FLOAT_EQ(hero->maxHP, 200);
  // An expiry equal to the current time already counts as over. The call also takes away the buff
  // applied above, so the maximum falls from 200 back to 150.
  inv->expiry = 1000;
  hero->ApplyPotentiallyLoadedPotionBuff();
  EXPECT_FLOAT_EQ(hero->maxHP, 150);
}

TEST_F(HeroStatsTest, TheWeaponChoosesTheAttackAndTheLook) {
  GameObject* go = world->CreateObject("Hero");
  // The object stays inactive until both components are on it, so the builder is already present
  // when the hero becomes active.
  go->SetActive(false);
  auto* builder = go->AddComponent<game::CharacterBuilder>();
  hero = go->AddComponent<game::CharacterControls>();
  go->SetActive(true);
  // The part name goes to the builder as it is, while type and back follow from the category. A
  // weapon of category None attacks as a Sword but gets no default back item.
  struct Case {
    WeaponCategory category;
    const char* part;
    WeaponType type;
    const char* back;
  };
  const Case cases[] = {
      {WeaponCategory::Staff, "ElderStaff", WeaponType::Wand, "SmallBackpack"},
      {WeaponCategory::Bow, "LongBow", WeaponType::Bow, "LeatherQuiver"},
      {WeaponCategory::Sword, "IronSword", WeaponType::Sword, "BackSword"},
      {WeaponCategory::None, "WoodenClub", WeaponType::Sword, ""},
  };
  for (const Case& c : cases) {
    game::WeaponData weapon = Weapon(c.category, c.part);
    Equip(EquipmentSlotType::Weapon, &weapon, {{StatType::Damage, 7}});
    hero->RecalculateStatsAndVisuals();
    EXPECT_EQ(hero->currentWeaponType, c.type) << c.part;
    EXPECT_EQ(builder->Weapon, c.part);
    EXPECT_EQ(builder->Back, c.back) << c.part;
    EXPECT_FLOAT_EQ(hero->currentWeaponDamage, 7);
  }

  // A back item replaces the default; capes and helmets go to their layers.
  game::WeaponData bow = Weapon(WeaponCategory::Bow, "LongBow");
  game::ArmorData pack, hood;
  pack.builderPartName = "TravelBackpack";
  hood.builderPartName = "ArcherHood";
  game::CapeData cape;
  cape.builderPartName = "RedCape";
  // The bow alone would put LeatherQuiver on the back, so the pack shows that an equipped back
  // item wins over the weapon's default.
  Equip(EquipmentSlotType::Weapon, &bow, {});
  Equip(EquipmentSlotType::Back, &pack, {});
  Equip(EquipmentSlotType::Head, &hood, {});
  Equip(EquipmentSlotType::Cape, &cape, {});
  hero->RecalculateStatsAndVisuals();
  EXPECT_EQ(builder->Back, "TravelBackpack");
  EXPECT_EQ(builder->Helmet, "ArcherHood");
  EXPECT_EQ(builder->Cape, "RedCape");

  // No weapon: no damage and no default back, and the weapon type stays the last one seen.
  inventory->equippedItems.clear();
  hero->RecalculateStatsAndVisuals();
  EXPECT_FLOAT_EQ(hero->currentWeaponDamage, 0);
  EXPECT_EQ(hero->currentWeaponType, WeaponType::Bow);
  EXPECT_EQ(builder->Weapon, "");
  EXPECT_EQ(builder->Back, "");
}

TEST_F(HeroStatsTest, TalentOperationsAndBounds) {
  MakeHero();
  // The expected value is what remains after the operation, the rounding of whole-number stats and
  // the stat's own bounds.
  struct Case {
    const char* stat;
    float start;
    TalentModificationOperation op;
    float value;
    bool percentage;
    float expected;
  };
  // Limits first: 3 - 5 = -2 ricochets stop at 0, 3 - 9 = -6 targets stop at 1, and
  // ricochetMinDamageMultiplier stays within 0.01 and 1. For Add, the percentage flag takes a
  // share of the stat, so 0.1 on 10 gives 11 instead of 10.1. Multiply gives 1.25 x 2 = 2.5 even
  // with the flag set. The last row casts a number outside the named operations, which leaves the
  // 5 alone.
  const Case cases[] = {
      {"maxRicochets", 3, TalentModificationOperation::Add, -5, false, 0},
      {"numberOfSpikes", 1, TalentModificationOperation::Multiply, 2.5f, false, 2},  // 2.5 to even
      {"numberOfSpikes", 1, TalentModificationOperation::Add, 0.5f, true, 2},        // 1.5 to even
      {"numberOfWhirlWind", 1, TalentModificationOperation::Set, -3, false, 1},
      {"ricochetMinDamageMultiplier", 0.4f, TalentModificationOperation::Set, 3, false, 1},
      {"ricochetMinDamageMultiplier", 0.4f, TalentModificationOperation::Set, 0, false, 0.01f},
      {"hunterMarkDuration", 10, TalentModificationOperation::Add, 0.1f, true, 11},
      {"hunterMarkDuration", 10, TalentModificationOperation::Add, 0.1f, false, 10.1f},
      {"hunterMarkDamageMultipler", 1.25f, TalentModificationOperation::Multiply, 2, true, 2.5f},
      {"frostOrbMaxSimultaneousTargets", 3, TalentModificationOperation::Add, -9, false, 1},
      {"lightningDamageAmpMultiplier", 1.15f, TalentModificationOperation::Set, 0.5f, false, 1},
      {"summonBuffDuration", 5, static_cast<TalentModificationOperation>(7), 3, false, 5},
  };
  for (const Case& c : cases) {
    // Each case starts from the authored values; otherwise two rows on the same stat would build
    // on each other.
    hero->ResetStatsToDefault();
    ASSERT_FLOAT_EQ(*hero->GetTalentStat(c.stat), c.start) << c.stat;
    // True means the stat name was found, not that the value changed: the unknown operation
    // returns true as well.
    EXPECT_TRUE(hero->ApplyTalentBaseStatModifier(c.stat, c.value, c.op, c.percentage));
    EXPECT_FLOAT_EQ(*hero->GetTalentStat(c.stat), c.expected) << c.stat;
  }
  EXPECT_FALSE(hero->ApplyTalentBaseStatModifier("notAStat", 1, TalentModificationOperation::Add, false));
  EXPECT_FALSE(hero->GetTalentStat("notAStat"));
}

TEST_F(HeroStatsTest, BaseStatTalentsRecalculate) {
  MakeHero();
  // Base-stat talents recalculate at once, but that needs an inventory, even an empty one. Then
  // 150 + 50 = 200 and 5 x 2 = 10 arrive without an explicit call.
  MakeInventory();
  hero->ApplyTalentBaseStatModifier("baseMaxHP", 50, TalentModificationOperation::Add, false);
  EXPECT_FLOAT_EQ(hero->maxHP, 200);
  hero->ApplyTalentBaseStatModifier("baseCritChance", 2, TalentModificationOperation::Multiply, false);
  EXPECT_FLOAT_EQ(hero->currentCritChance, 10);
}

TEST_F(HeroStatsTest, TalentStatsComeFromTheSaveAndTheResetWritesTheAuthoredValues) {
  StartLocal();
  // The keys have to be written before MakeHero, because the hero reads them while it is being
  // created.
  game::VoziDAZ::SetFloat("CharacterStat_HunterMarkDamageMultipler", 2.5f);
  game::VoziDAZ::SetInt("CharacterStat_MaxRicochets", 6);
  game::VoziDAZ::SetFloat("CharacterStat_NumberOfSpikes", 2);
  MakeHero();
  EXPECT_FLOAT_EQ(hero->hunterMarkDamageMultipler, 2.5f);
  EXPECT_EQ(hero->maxRicochets, 6);
  EXPECT_FLOAT_EQ(hero->numberOfSpikes, 2);
  // The saved 2.5 replaces the working value only. The authored 1.25 is kept apart, so that a
  // reset has something to return to.
  EXPECT_FLOAT_EQ(hero->_initialHunterMarkDamageMultipler, 1.25f);
  EXPECT_EQ(hero->GetFloatField("hunterMarkDamageMultipler"), 2.5f);
  EXPECT_EQ(hero->GetIntField("maxRicochets"), 6);

  // The reset restores the fields and also writes the save, including keys this test never set,
  // such as ChargeDamageMultipler. The fallback of -1 would show up if a key were missing.
  hero->ResetStatsToDefault();
  EXPECT_FLOAT_EQ(hero->hunterMarkDamageMultipler, 1.25f);
  EXPECT_EQ(game::VoziDAZ::GetInt("CharacterStat_MaxRicochets", -1), 3);
  EXPECT_FLOAT_EQ(game::VoziDAZ::GetFloat("CharacterStat_HunterMarkDamageMultipler", -1), 1.25f);
  EXPECT_FLOAT_EQ(game::VoziDAZ::GetFloat("CharacterStat_ChargeDamageMultipler", -1), 1.5f);
  EXPECT_FLOAT_EQ(game::VoziDAZ::GetFloat("CharacterStat_BaseMaxHP", -1), 150);
}

}  // namespace
}  // namespace herotest
