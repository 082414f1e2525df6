// The start-up loader's apply step with a hero in the first scene, and stored numbers the game
// cannot hold.
#include <gtest/gtest.h>

#include "engine/core/Log.hpp"
#include "game/core/GPSLoader/StoredNumbers.hpp"
#include "game/core/GPSLoader/VoziDAZLoader.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/Vault.hpp"
#include "game/world/UI/ModeSelectUI.hpp"
#include "tests/game/characters/HeroFixture.hpp"

namespace {

using game::CharacterControls;
using game::StoredNumbers;
using game::Vault;
using game::VoziDAZ;

// Plays both halves of a start-up: LaunchWith() leaves behind the save of an earlier process, and
// RunLoader() lets the loader read and apply it. A test that needs a hero makes it in between, so
// the hero already stands in the scene when the values arrive.
class LoaderApplyTest : public herotest::HeroTest {
 protected:
  // Stores a record holding these values, then starts a new process with a loader scene.
  void LaunchWith(const std::vector<game::SaveData>& items) {
    StartLocal();
    // SetString() keeps the text as given, so numbers outside the limits do reach the record; they
    // are clamped when the next process loads it.
    for (const auto& [key, value] : items) VoziDAZ::SetString(key, value);
    ASSERT_TRUE(VoziDAZ::Save(true));
    Relaunch();
  }
  void RunLoader() {
    MakeInventory();
    engine::GameObject* loader = world->CreateObject("Loader");
    loader->AddComponent<Vault>();
    loader->AddComponent<game::VoziDAZLoader>()->enableCloudSave = false;
    Step(3);
    ASSERT_TRUE(game::VoziDAZLoader::isVoziDAZInitialized);
  }
};

// Experience past the threshold levels the hero up while the save applies; the new point adds to
// the stored ones.
TEST_F(LoaderApplyTest, ALevelUpAtLoadAddsItsPointToTheLoadedPoints) {
  // The stored 230 experience passes the threshold of 220, so level 5 becomes 6 and the 37 points
  // become 38.
  LaunchWith({{"talentPoints", "37"}, {"PlayerLevel", "5"}, {"PlayerCurrentXP", "230"}, {"PlayerXPToNextLevel", "220"}});
  MakeHero();
  RunLoader();
  EXPECT_EQ(CharacterControls::currentLevel, 6);
  EXPECT_EQ(Vault::GetTalentPoints(), 38);
  // The point gained while loading must be in the store as well as in Vault, or the next save
  // would lose it.
  EXPECT_EQ(VoziDAZ::GetInt("talentPoints", 0), 38);
}

TEST_F(LoaderApplyTest, OutOfRangeStoredNumbersAreClampedAtLoadEachLoggedOnce) {
  // A stored text and the number expected after loading. Amounts are held between 0 and
  // kMaxAmount, PlayerLevel starts at 1 and maxLevelNormalMode at 0, both up to kMaxLevel.
  // Integers too long for an int and exponents such as 1e30 end at the same cap. A
  // PlayerXPToNextLevel of 2 comes back as 150, and 1e300 as the largest int.
  struct Case {
    const char* key;
    std::string stored;
    int loaded;
  } cases[] = {
      {"gold", "2147483647", StoredNumbers::kMaxAmount},
      {"gold", "-5", 0},
      {"gold", "99999999999999999999", StoredNumbers::kMaxAmount},
      {"gold", "1e30", StoredNumbers::kMaxAmount},
      {"arenaTickets", "2147483647", StoredNumbers::kMaxAmount},
      {"arenaTickets", "-2147483648", 0},
      {"talentPoints", "2147483647", StoredNumbers::kMaxAmount},
      {"talentPoints", "-40", 0},
      {"PlayerLevel", "2147483647", StoredNumbers::kMaxLevel},
      {"PlayerLevel", "0", 1},
      {"maxLevelNormalMode", "2147483647", StoredNumbers::kMaxLevel},
      {"maxLevelNormalMode", "-3", 0},
      {"PlayerCurrentXP", "1e30", StoredNumbers::kMaxAmount},
      {"PlayerCurrentXP", "-7", 0},
      {"PlayerXPToNextLevel", "2", 150},
      {"PlayerXPToNextLevel", "1e300", 2147483647},
  };
  for (const Case& c : cases) {
    LaunchWith({{c.key, c.stored}});
    // The capture starts after the record was written, so it counts only what this load logs.
    engine::LogCapture logs;
    StartLocal();
    // Both sides are floats, so the largest int is rounded the same way on each. The default
    // -12345 matches no expected value, so a missing key fails too.
    EXPECT_EQ(VoziDAZ::GetFloat(c.key, -12345), static_cast<float>(c.loaded)) << c.key << " = " << c.stored;
    EXPECT_EQ(logs.Count(engine::LogLevel::Warning), 1) << c.key << " = " << c.stored;
    EXPECT_TRUE(logs.Contains(c.key, engine::LogLevel::Warning)) << c.key << " = " << c.stored;
    Relaunch();
  }
}

// Fractions stay as they are where the game stores them.
TEST_F(LoaderApplyTest, InRangeValuesAreLeftAsTheyStand) {
  // Gold 0 sits on the lower limit and must pass without a warning. The checks below read text,
  // because a value parsed and written again could change its form.
  LaunchWith({{"PlayerCurrentXP", "55.25"}, {"PlayerXPToNextLevel", "165"}, {"gold", "0"}, {"PlayerLevel", "999"}});
  engine::LogCapture logs;
  StartLocal();
  EXPECT_EQ(VoziDAZ::GetString("PlayerCurrentXP", ""), "55.25");
  EXPECT_EQ(VoziDAZ::GetString("PlayerLevel", ""), "999");
  EXPECT_EQ(logs.Count(engine::LogLevel::Warning), 0);
}

// Experience far past every threshold: the next gain levels up a bounded number of times.
TEST_F(LoaderApplyTest, AHugeStoredExperienceCannotHangTheNextGain) {
  LaunchWith({{"PlayerLevel", "3"}, {"PlayerCurrentXP", "1e30"}, {"PlayerXPToNextLevel", "1"}});
  MakeHero();
  RunLoader();
  // Returning at all is part of the test. By the table above, loading has already cut the
  // experience to kMaxAmount and raised the threshold from 1.
  hero->AddExperience(10);
  EXPECT_LE(CharacterControls::currentLevel, StoredNumbers::kMaxLevel);
  EXPECT_LT(hero->currentExperience, hero->experienceToNextLevel);
}

TEST_F(LoaderApplyTest, AHugeStoredLevelLoadsAndSavesAsTheCap) {
  LaunchWith({{"PlayerLevel", "2147483647"}});
  MakeHero();
  RunLoader();
  EXPECT_EQ(CharacterControls::currentLevel, StoredNumbers::kMaxLevel);
  // The capped level goes through a save and a new process and must read back unchanged.
  ASSERT_TRUE(VoziDAZ::Save(true));
  Relaunch();
  StartLocal();
  EXPECT_EQ(VoziDAZ::GetInt("PlayerLevel", 0), StoredNumbers::kMaxLevel);
}

TEST(VaultSaturationTest, AdditionsSaturateAndNegativeAmountsAreRefused) {
  engine::LogCapture logs;
  Vault::Reset();
  // Starting 5 below the cap, adding 100 must stop at the cap. Adding the largest int after that
  // would overflow if the sum were made in an int before clamping.
  Vault::gold = StoredNumbers::kMaxAmount - 5;
  Vault::PlusGold(100);
  EXPECT_EQ(Vault::gold, StoredNumbers::kMaxAmount);
  Vault::PlusGold(2147483647);
  EXPECT_EQ(Vault::gold, StoredNumbers::kMaxAmount);
  // The session total reaches the cap as well, though the balance itself had room for just 5.
  EXPECT_EQ(Vault::sessionGold, StoredNumbers::kMaxAmount);
  Vault::arenaTickets = StoredNumbers::kMaxAmount;
  Vault::PlusArenaTickets(1);
  EXPECT_EQ(Vault::arenaTickets, StoredNumbers::kMaxAmount);
  Vault::talentPoints = StoredNumbers::kMaxAmount;
  Vault::PlusTalentPoints(3);
  EXPECT_EQ(Vault::talentPoints, StoredNumbers::kMaxAmount);

  Vault::gold = 10;
  Vault::arenaTickets = 2;
  Vault::talentPoints = 4;
  // Subtracting a negative amount would otherwise add: 10 - (-50) gives 60. The six refused calls
  // log one warning each, and the total of 6 also shows that the saturating additions above logged
  // none.
  Vault::MinusGold(-50);
  Vault::PlusGold(-50);
  Vault::MinusArenaTickets(-1);
  Vault::PlusArenaTickets(-1);
  Vault::MinusTalentPoints(-7);
  Vault::PlusTalentPoints(-7);
  EXPECT_EQ(Vault::gold, 10);
  EXPECT_EQ(Vault::arenaTickets, 2);
  EXPECT_EQ(Vault::talentPoints, 4);
  EXPECT_EQ(logs.Count(engine::LogLevel::Warning), 6);
  // The amounts are static, so they are cleared for the tests that run later.
  Vault::Reset();
}

}  // namespace
