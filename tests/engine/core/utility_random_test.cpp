/*
 * Checks the static generators Random and ShuffleRandom for repeatable output, range limits and
 * even spread. Each test seeds before it draws, so its results repeat from run to run. The fixture
 * resets both generators after each test, because their state outlives any one test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>

#include "engine/core/Random.hpp"

using namespace engine;

class UtilityRandom : public ::testing::Test {
 protected:
  void TearDown() override {
    Random::Reset();
    ShuffleRandom::Reset();
  }
};

TEST_F(UtilityRandom, SameSeedSameSequence) {
  Random::Seed(1234);
  std::vector<float> first;
  // Mixes a float draw and an int draw, so one comparison covers both kinds.
  for (int i = 0; i < 20; ++i) first.push_back(Random::Value() + static_cast<float>(Random::Range(0, 1000)));
  Random::Seed(1234);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(first[i], Random::Value() + static_cast<float>(Random::Range(0, 1000)));
  // Pinned values: the generator must not change between platforms or releases.
  Random::Seed(1);
  EXPECT_EQ(Random::Range(0, 1000000), 105466);
  EXPECT_EQ(Random::Range(0, 1000000), 115009);
}

TEST_F(UtilityRandom, IntRangeExcludesUpperFloatRangeIncludesBoth) {
  Random::Seed(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    int v = Random::Range(3, 6);
    ASSERT_GE(v, 3);
    ASSERT_LT(v, 6);
    seen.insert(v);
  }
  EXPECT_EQ(seen, (std::set<int>{3, 4, 5}));
  // An empty or reversed range gives its lower bound: (5, 5) and (5, 2) both return 5.
  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_EQ(Random::Range(5, 2), 5);
  EXPECT_EQ(Random::Range(INT32_MIN, INT32_MIN + 1), INT32_MIN);
  for (int i = 0; i < 2000; ++i) {
    float f = Random::Range(0.9f, 1.1f);
    ASSERT_GE(f, 0.9f);
    ASSERT_LE(f, 1.1f);
  }
  Random::Seed(3);
  float lo = 1, hi = 0;
  for (int i = 0; i < 200000; ++i) {
    float v = Random::Value();
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  // With even spread, about 20 of the 200000 draws land within 1e-4 of each end.
  EXPECT_LT(lo, 1e-4f);
  EXPECT_GT(hi, 1 - 1e-4f);
}

TEST_F(UtilityRandom, CirclePoints) {
  Random::Seed(11);
  int inner = 0;
  for (int i = 0; i < 4000; ++i) {
    Vector2 p = Random::InsideUnitCircle();
    ASSERT_LE(p.SqrLength(), 1.0f);
    // Squared length 0.25 is radius 0.5. Points picked by an even radius would put about half
    // here.
    inner += p.SqrLength() <= 0.25f;  // a quarter of the area
    EXPECT_NEAR(Random::OnUnitCircle().Length(), 1.0f, 1e-5f);
  }
  EXPECT_NEAR(inner / 4000.0, 0.25, 0.03);
}

TEST_F(UtilityRandom, ShuffleIsSeparateAndSeedable) {
  std::vector<int> items(20);
  std::iota(items.begin(), items.end(), 0);
  ShuffleRandom::Seed(5);
  Random::Seed(9);
  auto a = items;
  ShuffleRandom::Shuffle(a);
  int afterShuffle = Random::Range(0, 1000000);
  ShuffleRandom::Seed(5);
  Random::Seed(9);
  auto b = items;
  ShuffleRandom::Shuffle(b);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, items);
  EXPECT_TRUE(std::is_permutation(a.begin(), a.end(), items.begin()));
  EXPECT_EQ(Random::Range(0, 1000000), afterShuffle) << "shuffles must not draw from the shared stream";

  std::string guid = ShuffleRandom::NewGuid();
  ASSERT_EQ(guid.size(), 36u);
  EXPECT_EQ(guid[8], '-');
  // In the 8-4-4-4-12 layout the third group starts at index 14 with the version digit.
  EXPECT_EQ(guid[14], '4');
  EXPECT_NE(guid, ShuffleRandom::NewGuid());
}
