// The talent-modification rule of abilities, the cooldown table and the one countdown-text rule.
#include <gtest/gtest.h>

#include <vector>

#include "game/characters/Abilities/AbilityCooldowns.hpp"
#include "game/characters/Abilities/AbilityStatModifier.hpp"

namespace {

using game::AbilityCooldowns;
using game::AbilityData;
using game::AbilityStatModifier;
using Op = game::TalentModificationOperation;

// One row of the table below. The rows are filled by position, so the field order must match them.
struct ModifierCase {
  float current;
  float value;
  Op operation;
  bool isPercentage;
  float expected;
};

// As percentages, Add and Multiply agree: 10 with 0.2 gives 12 either way. They differ on plain
// values, where 10 with 5 added gives 15 and 10 multiplied by 2 gives 20. A percentage of a
// current value of 0 stays 0.
TEST(AbilityStatModifierTest, FollowsTheRuleForEveryOperation) {
  const std::vector<ModifierCase> cases = {
      {10, 5, Op::Add, false, 15},
      {10, 0.2f, Op::Add, true, 12},
      {10, -0.5f, Op::Add, true, 5},
      {10, 3, Op::Set, false, 3},
      {10, 3, Op::Set, true, 3},  // Set ignores the percentage flag
      {10, 0, Op::Set, false, 0},
      {10, 2, Op::Multiply, false, 20},
      {10, 0.2f, Op::Multiply, true, 12},  // x (1 + m)
      {10, 0, Op::Multiply, false, 0},
      {0, 5, Op::Multiply, true, 0},
      {10, 5, static_cast<Op>(7), false, 10},  // unknown operation leaves the value
      {10, 5, static_cast<Op>(-1), true, 10},
  };
  for (const ModifierCase& c : cases) {
    // The trace lasts for one pass of the loop, so a failure names the row it came from.
    SCOPED_TRACE(testing::Message() << "v=" << c.current << " m=" << c.value << " op=" << static_cast<int>(c.operation)
                                    << " pct=" << c.isPercentage);
    EXPECT_FLOAT_EQ(AbilityStatModifier::Apply(c.current, c.value, c.operation, c.isPercentage), c.expected);
  }
}

TEST(AbilityCooldownsTest, CooldownTextFollowsOneRoundingUpRule) {
  const std::vector<std::pair<float, const char*>> cases = {
      {2.2f, "3"}, {3.0f, "3"}, {1.0f, "1"},   {1.01f, "2"}, {0.95f, "1"}, {0.4f, "0.4"},
      {0.41f, "0.5"}, {0.01f, "0.1"}, {0.0f, ""}, {-0.3f, ""},
  };
  for (auto [remaining, text] : cases) EXPECT_EQ(AbilityCooldowns::CooldownText(remaining), text) << remaining;
}

TEST(AbilityCooldownsTest, CooldownUsesRecordTimeAndModifier) {
  std::vector<AbilityData> abilities(2);
  abilities[0].abilityIndex = 5;
  abilities[0].cooldownTime = 4;
  abilities[1].abilityIndex = 8;
  abilities[1].cooldownTime = 2;
  AbilityCooldowns cooldowns;
  // The modifier is a factor on the recorded time: ability 8 cools for 2 * 0.5 = 1 s, while
  // ability 5 has no entry and keeps its full 4 s. Records are matched by abilityIndex, not by
  // their place in the vector.
  cooldowns.abilityCooldownModifiers[8] = 0.5f;

  EXPECT_FALSE(cooldowns.SetAbilityCooldown(3, abilities));  // no record: nothing starts
  EXPECT_FALSE(cooldowns.IsCoolingDown(3));
  EXPECT_TRUE(cooldowns.SetAbilityCooldown(5, abilities));
  EXPECT_TRUE(cooldowns.SetAbilityCooldown(8, abilities));
  EXPECT_FLOAT_EQ(cooldowns.Remaining(5), 4);
  EXPECT_FLOAT_EQ(cooldowns.Remaining(8), 1);

  cooldowns.Tick(1.5f);
  EXPECT_FLOAT_EQ(cooldowns.Remaining(5), 2.5f);
  EXPECT_TRUE(cooldowns.SetAbilityCooldown(5, abilities));  // a restart replaces the remaining time
  EXPECT_FLOAT_EQ(cooldowns.Remaining(5), 4);
}

// Tick returns the abilities that have just run out, and does so once. The entry stays in the
// table at 0 for one pass, already without blocking, and the following Tick erases it and reports
// nothing.
TEST(AbilityCooldownsTest, EntryAtZeroStopsBlockingThenLeaves) {
  std::vector<AbilityData> abilities(1);
  abilities[0].abilityIndex = 11;
  abilities[0].cooldownTime = 1;
  AbilityCooldowns cooldowns;
  cooldowns.SetAbilityCooldown(11, abilities);
  EXPECT_EQ(cooldowns.Tick(1.0f), std::vector<int>{11});
  EXPECT_FALSE(cooldowns.IsCoolingDown(11));
  EXPECT_EQ(cooldowns.abilityCooldownsByIndex.count(11), 1u);  // one pass at 0
  EXPECT_TRUE(cooldowns.Tick(0.02f).empty());
  EXPECT_EQ(cooldowns.abilityCooldownsByIndex.count(11), 0u);
}

}  // namespace
