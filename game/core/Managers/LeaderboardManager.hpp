#pragma once
// Posts the player's best results to the three leaderboards of the game-services client and opens
// its leaderboard screens. Sign-in and posting finish later, through callbacks on the main thread.
// The three identifiers are configuration (assets/data/Settings/Leaderboards.json).
#include <cstdint>
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/StaticState.hpp"
#include "game/core/Utils/FirstInstance.hpp"

namespace game {

class LeaderboardManager : public engine::Component {
 public:
  static inline std::string LeaderboardExpedition = "riftwarden_best_expedition_level";
  static inline std::string LeaderboardArena = "riftwarden_best_arena_wave";
  static inline std::string LeaderboardRift = "riftwarden_best_rift_level";
  static constexpr const char* SettingsAsset = "Settings/Leaderboards";

  static LeaderboardManager* Instance() { return instance_.Get(); }
  static void Reset();
  static inline const engine::StaticState resetsWith_{&Reset};
  // Reads the identifiers from the settings asset; missing ones keep their defaults.
  static void LoadConfiguration();

  bool isAuthenticated = false;

  void Authenticate();
  void PostScore(const std::string& leaderboardID, int64_t score);
  void ShowLeaderboardUI(const std::string& leaderboardID);
  void ShowAllLeaderboardsUI();

  // A cleared level's score: the expedition board in an expedition, the rift board (with the key
  // level) in a rift. Other modes post nothing here.
  void PostLevelCleared();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static inline FirstInstance<LeaderboardManager> instance_;
};

}  // namespace game
