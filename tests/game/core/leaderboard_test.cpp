/*
 * Drives the leaderboard manager against a recording cloud service and checks sign-in, score
 * posting and the leaderboard buttons. The tests create the manager through Make() and then step
 * the world, because the sign-in answer and the removal of a duplicate arrive in a later step.
 * Calls are counted by name in cloud->calls, which a test clears first when only later calls
 * matter. The leaderboard identifiers are static and shared by all tests.
 */
#include <gtest/gtest.h>

#include "engine/platform/PreferencesStore.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/Managers/LeaderboardManager.hpp"
#include "tests/game/core/SaveFixture.hpp"

using game::LeaderboardManager;

namespace {

class LeaderboardTest : public SaveFixture {
 protected:
  LeaderboardManager* Make() { return world->CreateObject("Leaderboards")->AddComponent<LeaderboardManager>(); }
  int Count(const std::string& call) { return static_cast<int>(std::count(cloud->calls.begin(), cloud->calls.end(), call)); }
};

TEST_F(LeaderboardTest, CreationActivatesAndSignsIn) {
  cloud->signedIn = false;
  LeaderboardManager* boards = Make();
  EXPECT_TRUE(cloud->activated);
  EXPECT_FALSE(boards->isAuthenticated);  // the answer comes later
  Step();
  EXPECT_TRUE(boards->isAuthenticated);
  EXPECT_TRUE(boards->gameObject().persistent());
}

TEST_F(LeaderboardTest, PostingWhileSignedOutSignsInOnceThenPostsOnce) {
  // The sign-in made at creation fails, so the later post finds the manager signed out and has to
  // start its own.
  cloud->failSignIn = true;
  LeaderboardManager* boards = Make();
  Step();
  ASSERT_FALSE(boards->isAuthenticated);
  cloud->failSignIn = false;
  cloud->calls.clear();
  boards->PostScore(LeaderboardManager::LeaderboardArena, 17);
  // The extra steps give a repeated sign-in time to show up in the count.
  Step(3);
  EXPECT_EQ(Count("Authenticate"), 1);
  EXPECT_TRUE(boards->isAuthenticated);
  EXPECT_EQ(cloud->bestScores[LeaderboardManager::LeaderboardArena], 17);
}

TEST_F(LeaderboardTest, FailedSignInDropsTheScore) {
  cloud->failSignIn = true;
  LeaderboardManager* boards = Make();
  boards->PostScore(LeaderboardManager::LeaderboardExpedition, 9);
  Step(3);
  EXPECT_FALSE(boards->isAuthenticated);
  EXPECT_TRUE(cloud->bestScores.empty());
}

TEST_F(LeaderboardTest, ButtonsWhileSignedOutOpenNothing) {
  cloud->failSignIn = true;
  LeaderboardManager* boards = Make();
  Step();
  cloud->calls.clear();
  boards->ShowLeaderboardUI(LeaderboardManager::LeaderboardRift);
  boards->ShowAllLeaderboardsUI();
  Step();
  EXPECT_TRUE(cloud->shownLeaderboards.empty());
  // Each of the two buttons tried one sign-in, and neither opened a board when it failed.
  EXPECT_EQ(Count("Authenticate"), 2);
  cloud->failSignIn = false;
  // This press still finds the manager signed out, so it signs in instead of opening the board.
  // The press after the step opens it, which is why the list holds one entry and not two.
  boards->ShowLeaderboardUI(LeaderboardManager::LeaderboardRift);
  Step();
  boards->ShowLeaderboardUI(LeaderboardManager::LeaderboardRift);
  EXPECT_EQ(cloud->shownLeaderboards, std::vector<std::string>{LeaderboardManager::LeaderboardRift});
}

TEST_F(LeaderboardTest, SecondManagerDestroysItself) {
  LeaderboardManager* first = Make();
  Step();
  LeaderboardManager* second = Make();
  // The Ref reads as false once the object is destroyed; the raw pointer could not be tested then.
  engine::Ref<engine::GameObject> secondObject = &second->gameObject();
  Step();
  EXPECT_FALSE(secondObject);
  EXPECT_EQ(LeaderboardManager::Instance(), first);
}

TEST_F(LeaderboardTest, ClearedRiftPostsTheKeyLevelNotTheLastExpeditionLevel) {
  LeaderboardManager* boards = Make();
  Step();
  // The two levels differ so that a mix-up shows: the rift must post the key level 8, the
  // expedition the stored 3.
  engine::PreferencesStore::SetInt("LocationLevel", 3);
  game::GameManager::SetKeyMode(8, std::nullopt, std::nullopt);
  boards->PostLevelCleared();
  game::GameManager::SetExpeditionMode();
  boards->PostLevelCleared();
  game::GameManager::SetArenaMode();
  boards->PostLevelCleared();
  Step();
  EXPECT_EQ(cloud->bestScores[LeaderboardManager::LeaderboardRift], 8);
  EXPECT_EQ(cloud->bestScores[LeaderboardManager::LeaderboardExpedition], 3);
  // Asks with count() because operator[] would add an entry for a missing key.
  EXPECT_EQ(cloud->bestScores.count(LeaderboardManager::LeaderboardArena), 0u);
}

TEST_F(LeaderboardTest, IdentifiersComeFromTheSettings) {
  // Other names first, so only reading the settings file can give the expected ones.
  LeaderboardManager::LeaderboardExpedition = LeaderboardManager::LeaderboardArena =
      LeaderboardManager::LeaderboardRift = "unset";
  LeaderboardManager::LoadConfiguration();
  EXPECT_EQ(LeaderboardManager::LeaderboardExpedition, "riftwarden_best_expedition_level");
  EXPECT_EQ(LeaderboardManager::LeaderboardArena, "riftwarden_best_arena_wave");
  EXPECT_EQ(LeaderboardManager::LeaderboardRift, "riftwarden_best_rift_level");
}

}  // namespace
