// The hero's slot operations: the record of an index, the refills on unlock and lock, and the
// per-index cooldown multipliers (kept, reset, temporary). An index no ability has is logged and
// changes nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "engine/core/Log.hpp"
#include "tests/game/characters/AbilityButtonsFixture.hpp"

namespace {

using abilitytest::AbilityButtonsTest;
using game::CharacterControls;
using game::WeaponType;

// Runs the hero's per-index operations through tables of cases and compares the resulting records,
// buttons, multipliers and warnings. Indices 0 to 17 are accepted; -1 and 18 are the nearest ones
// that must be refused with a warning. The cases of a test share one hero, so a loop whose cases
// change it first puts the state back. Each case opens its own log capture, so that warnings are
// charged to the call that caused them.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

class SlotOperationsTest : public AbilityButtonsTest {
 protected:
  // Index 5 is listed twice, 4 s for the sword and 9 s for the bow, so the tests can tell which
  // record was used. A sword shows indices 3 and 5, a bow 5 and 9.
  void MakeReadyHero() {
    MakeHero();
    hero->availableAbilities = {Ability(3, WeaponType::Sword, 6), Ability(5, WeaponType::Sword, 4),
                                Ability(5, WeaponType::Bow, 9), Ability(9, WeaponType::Bow, 5)};
  }
  // Looks for the operation's name as it is logged, so changing that text in the hero's warnings
  // breaks these tests.
  static bool Warned(const engine::LogCapture& log, const char* operation) {
    return log.Contains(std::string("CharacterControls.") + operation, engine::LogLevel::Warning);
  }
};

// Index 5 must give the sword record of 4 s, not the bow's 9 s. Indices 0 and 17 are valid but
// have no record, so they give null silently; -1, 18 and 1000 give null with a warning.
TEST_F(SlotOperationsTest, GetAbilityByIndexGivesTheFirstRecordOfTheIndex) {
  MakeReadyHero();
  struct Case {
    int index;
    float cooldown;  // of the record found; 0: none
    bool warns;
  } cases[] = {{5, 4, false}, {3, 6, false}, {9, 5, false}, {0, 0, false}, {17, 0, false},
               {-1, 0, true}, {18, 0, true}, {1000, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    engine::LogCapture log;
    const game::AbilityData* data = hero->GetAbilityByIndex(c.index);
    if (c.cooldown > 0) {
      ASSERT_NE(data, nullptr);
      EXPECT_EQ(data->abilityIndex, c.index);
      EXPECT_FLOAT_EQ(data->cooldownTime, c.cooldown);
    } else {
      EXPECT_EQ(data, nullptr);
    }
    EXPECT_EQ(Warned(log, "GetAbilityByIndex"), c.warns);
  }
}

TEST_F(SlotOperationsTest, UnlockAndLockRefillTheButtons) {
  struct Case {
    const char* what;
    std::function<void(CharacterControls&)> call;
    bool refills;
  } cases[] = {
      {"unlock", [](CharacterControls& h) { h.UnlockAbility(9); }, true},
      {"lock", [](CharacterControls& h) { h.LockAbility(9); }, true},
      // The index does not choose what shows: any ability's unlock refills every slot.
      {"unlock of an ability not on the list", [](CharacterControls& h) { h.UnlockAbility(12); }, true},
      {"unlock, index below range", [](CharacterControls& h) { h.UnlockAbility(-1); }, false},
      {"lock, index beyond range", [](CharacterControls& h) { h.LockAbility(18); }, false},
  };
  MakeReadyHero();
  MakeButtons()->AssignPlayer(hero);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The case before may have left the bow's buttons showing, so the sword's are restored and
    // verified before the call.
    hero->currentWeaponType = WeaponType::Sword;
    hero->UpdateAbilityButtons();
    ASSERT_EQ(hero->abilityButtonIndices, (std::vector<int>{3, 5, -1, -1, -1, -1}));
    // A change the buttons only see when they are refilled.
    hero->currentWeaponType = WeaponType::Bow;
    // Opened after the set-up refill, so the count below covers the tested call alone.
    engine::LogCapture log;
    c.call(*hero);
    // A refill shows the bow's 5 and 9. A refused call must leave the sword's 3 and 5, although
    // the weapon has already changed.
    EXPECT_EQ(hero->abilityButtonIndices, c.refills ? (std::vector<int>{5, 9, -1, -1, -1, -1})
                                                    : (std::vector<int>{3, 5, -1, -1, -1, -1}));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), c.refills ? 0 : 1);
  }
}

// Base cooldowns are 4 s for index 5 and 6 s for index 3. Halving index 5 gives 2 s, doubling
// gives 8 s, and zero or a negative value is raised to 0.1, giving 0.4 s, so a cooldown never
// vanishes.
TEST_F(SlotOperationsTest, CooldownModifiersScaleTheNextCooldown) {
  struct Case {
    const char* what;
    std::function<void(CharacterControls&)> calls;
    float modifierOf5;
    float modifierOf3;
    int warnings;
  } cases[] = {
      {"none set", [](CharacterControls&) {}, 1, 1, 0},
      {"halved", [](CharacterControls& h) { h.SetAbilityCooldownModifier(5, 0.5f); }, 0.5f, 1, 0},
      {"doubled", [](CharacterControls& h) { h.SetAbilityCooldownModifier(5, 2); }, 2, 1, 0},
      {"zero is kept as 0.1", [](CharacterControls& h) { h.SetAbilityCooldownModifier(5, 0); }, 0.1f, 1, 0},
      {"negative is kept as 0.1", [](CharacterControls& h) { h.SetAbilityCooldownModifier(5, -3); }, 0.1f, 1, 0},
      {"the last one holds",
       [](CharacterControls& h) {
         h.SetAbilityCooldownModifier(5, 0.5f);
         // Replaces the earlier value instead of multiplying with it: the result is 3, not 1.5.
         h.SetAbilityCooldownModifier(5, 3);
       },
       3, 1, 0},
      {"reset of one index",
       [](CharacterControls& h) {
         h.SetAbilityCooldownModifier(5, 0.5f);
         h.SetAbilityCooldownModifier(3, 0.25f);
         // Takes back index 5 alone; index 3 keeps 0.25 and so cools down for 1.5 s.
         h.ResetAbilityCooldownModifier(5);
       },
       1, 0.25f, 0},
      {"reset of all",
       [](CharacterControls& h) {
         h.SetAbilityCooldownModifier(5, 0.5f);
         h.SetAbilityCooldownModifier(3, 0.25f);
         h.ResetAllAbilityCooldownModifiers();
       },
       1, 1, 0},
      {"not a number", [](CharacterControls& h) { h.SetAbilityCooldownModifier(5, kNaN); }, 1, 1, 1},
      {"indices out of range",
       [](CharacterControls& h) {
         h.SetAbilityCooldownModifier(-1, 0.5f);
         h.SetAbilityCooldownModifier(18, 0.5f);
         h.ResetAbilityCooldownModifier(-5);
       },
       1, 1, 3},
  };
  MakeReadyHero();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Multipliers stay on the hero until reset, so without this a case would inherit those of the
    // one before.
    hero->ResetAllAbilityCooldownModifiers();
    engine::LogCapture log;
    c.calls(*hero);
    EXPECT_FLOAT_EQ(hero->GetAbilityCooldownModifier(5), c.modifierOf5);
    EXPECT_FLOAT_EQ(hero->GetAbilityCooldownModifier(3), c.modifierOf3);
    // Returns the seconds started. No time passes between cases, so this also overwrites a running
    // countdown: the 8 s of the doubled case are followed by 0.4 s.
    EXPECT_FLOAT_EQ(hero->SetAbilityCooldown(5), 4 * c.modifierOf5);
    EXPECT_FLOAT_EQ(hero->cooldowns.Remaining(5), 4 * c.modifierOf5);
    EXPECT_FLOAT_EQ(hero->SetAbilityCooldown(3), 6 * c.modifierOf3);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), c.warnings);
    EXPECT_LE(hero->cooldowns.abilityCooldownModifiers.size(), 2u) << "nothing stored beyond the two indices";
  }
  // Reading an index no ability has answers 1, and says so.
  engine::LogCapture log;
  // The neutral 1 keeps a calculation with a bad index unchanged.
  EXPECT_FLOAT_EQ(hero->GetAbilityCooldownModifier(99), 1);
  EXPECT_TRUE(Warned(log, "GetAbilityCooldownModifier"));
  // An index without a record starts nothing and says it lasts 0.
  EXPECT_FLOAT_EQ(hero->SetAbilityCooldown(8), 0);
  EXPECT_FALSE(hero->IsAbilityCoolingDown(8));
}

// The temporary multiplier lasts 2 s. The change comes after 1 s and the last reading after 2.2 s,
// just past the first one's end.
TEST_F(SlotOperationsTest, ATemporaryModifierGoesAfterItsDurationUnlessChangedMeanwhile) {
  struct Case {
    const char* what;
    // The kept 3 must survive the moment the temporary one would have ended. The shorter one runs
    // out at 1.5 s, and the older one must not come back after it.
    std::function<void(CharacterControls&)> during;  // one second in
    float afterEnd;
  } cases[] = {
      {"left alone", [](CharacterControls&) {}, 1},
      {"replaced by a kept one", [](CharacterControls& h) { h.SetAbilityCooldownModifier(5, 3); }, 3},
      {"replaced by a shorter temporary one",
       [](CharacterControls& h) { h.SetTemporaryAbilityCooldownModifier(5, 0.25f, 0.5f); }, 1},
      {"another index changed", [](CharacterControls& h) { h.SetAbilityCooldownModifier(3, 2); }, 1},
  };
  MakeReadyHero();
  Step();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes what the previous case left, such as the kept 3, before the next temporary one is
    // set.
    hero->ResetAllAbilityCooldownModifiers();
    hero->SetTemporaryAbilityCooldownModifier(5, 0.5f, 2);
    EXPECT_FLOAT_EQ(hero->GetAbilityCooldownModifier(5), 0.5f);
    StepSeconds(1);
    EXPECT_FLOAT_EQ(hero->GetAbilityCooldownModifier(5), 0.5f);
    c.during(*hero);
    StepSeconds(1.2f);
    EXPECT_FLOAT_EQ(hero->GetAbilityCooldownModifier(5), c.afterEnd);
  }
}

TEST_F(SlotOperationsTest, ATemporaryModifierWithABadIndexOrDurationChangesNothing) {
  // Each row has a single bad value: an index just outside either end, a modifier that is not a
  // number, or a duration that is negative or not a number.
  struct Case {
    int index;
    float modifier;
    float duration;
  } cases[] = {{-1, 0.5f, 2}, {18, 0.5f, 2}, {5, kNaN, 2}, {5, 0.5f, -1}, {5, 0.5f, kNaN}};
  MakeReadyHero();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.index) + " " + std::to_string(c.modifier) + " " + std::to_string(c.duration));
    engine::LogCapture log;
    hero->SetTemporaryAbilityCooldownModifier(c.index, c.modifier, c.duration);
    EXPECT_TRUE(Warned(log, "SetTemporaryAbilityCooldownModifier"));
    // The loop does not reset between rows, so a value stored by an earlier row would show here as
    // well.
    EXPECT_TRUE(hero->cooldowns.abilityCooldownModifiers.empty());
  }
}

}  // namespace
