// Re-plan phases: enemies that start planning together spread over the interval's slots, never
// wait longer than the interval, and keep the whole interval once seated.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/enemies/ReplanPhases.hpp"
#include "tests/support/EngineTest.hpp"

namespace {

using game::ReplanPhases;

constexpr float kInterval = 0.5f;
constexpr double kFrame = 1.0 / 60.0;

class ReplanPhasesTest : public testsupport::EngineTest {};

// Enemies starting in one frame, or a tenth of a second apart as a zone spawns them: the slots
// never differ by more than one enemy, and every first wait is within the interval.
TEST_F(ReplanPhasesTest, EnemiesStartingTogetherSpreadOverTheSlots) {
  struct Case {
    int enemies;
    double apart;  // seconds between two starts
  };
  for (const Case c : {Case{30, 0}, Case{100, 0}, Case{100, 0.1}, Case{45, 6 * kFrame}, Case{7, 0.25}}) {
    ReplanPhases::Reset();
    std::vector<ReplanPhases::Seat> seats(static_cast<size_t>(c.enemies));
    std::vector<int> dueFrames;
    for (int i = 0; i < c.enemies; ++i) {
      const double now = 3.0 + i * c.apart;
      const float wait = seats[static_cast<size_t>(i)].NextWait(now, kInterval);
      ASSERT_GT(wait, 0) << c.enemies << " enemies";
      ASSERT_LE(wait, kInterval) << c.enemies << " enemies";
      dueFrames.push_back(static_cast<int>(std::floor(std::fmod(now + wait, kInterval) / kFrame)));
    }
    std::vector<int> perFrame(ReplanPhases::kSlots, 0);
    for (int f : dueFrames) ++perFrame[static_cast<size_t>(f)];
    const auto [low, high] = std::minmax_element(perFrame.begin(), perFrame.end());
    EXPECT_LE(*high - *low, 1) << c.enemies << " enemies, " << c.apart << " s apart";
    for (int s = 0; s < ReplanPhases::kSlots; ++s) EXPECT_EQ(ReplanPhases::Seated(s), perFrame[static_cast<size_t>(s)]);
  }
}

TEST_F(ReplanPhasesTest, ASeatedEnemyWaitsTheWholeIntervalAndLeavingFreesItsSlot) {
  ReplanPhases::Seat alone;
  const float first = alone.NextWait(10.0, kInterval);
  EXPECT_GT(first, kInterval - 1.5 * kFrame) << "nobody else plans: it waits about the interval";
  EXPECT_EQ(alone.NextWait(10.0 + first, kInterval), kInterval);
  EXPECT_EQ(alone.NextWait(10.0 + first + kInterval, kInterval), kInterval);
  const int slot = alone.slot();
  EXPECT_EQ(ReplanPhases::Seated(slot), 1);
  alone.Leave();
  EXPECT_EQ(ReplanPhases::Seated(slot), 0);
  {
    ReplanPhases::Seat gone;
    gone.NextWait(11.0, kInterval);
    EXPECT_EQ(ReplanPhases::Seated(gone.slot()), 1);
  }
  for (int s = 0; s < ReplanPhases::kSlots; ++s)
    EXPECT_EQ(ReplanPhases::Seated(s), 0) << "a seat gives its slot back when it goes";

  // A seat from before a reset counts nothing off afterwards and is seated anew.
  ReplanPhases::Seat old;
  old.NextWait(12.0, kInterval);
  ReplanPhases::Reset();
  old.Leave();
  for (int s = 0; s < ReplanPhases::kSlots; ++s) EXPECT_EQ(ReplanPhases::Seated(s), 0);
}

}  // namespace
