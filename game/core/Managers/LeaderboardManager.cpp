/*
 * Signs in to the game-services client and sends level results to the board that fits the game
 * mode. Awake reads the board identifiers, activates the client and starts the sign-in, whose
 * callback sets isAuthenticated. Posting and the leaderboard screens depend on that flag: a post
 * made while signed out signs in first and then repeats itself.
 */
#include "game/core/Managers/LeaderboardManager.hpp"

#include "engine/core/DataAssets.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/GameServices.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/Utils/DevelopmentBuild.hpp"

namespace game {

void LeaderboardManager::Reset() {
  instance_.Reset();
  // These repeat the initial values in the header, so a changed default must be changed in both
  // places.
  LeaderboardExpedition = "riftwarden_best_expedition_level";
  LeaderboardArena = "riftwarden_best_arena_wave";
  LeaderboardRift = "riftwarden_best_rift_level";
}

void LeaderboardManager::LoadConfiguration() {
  auto json = engine::DataAssets::Load(SettingsAsset);
  if (!json) return;  // logged by the loader; the defaults stay
  engine::DataReader r(*json, SettingsAsset);
  // The current value is passed as the fallback, so a missing key leaves that identifier
  // unchanged.
  LeaderboardExpedition = r.String("expedition", LeaderboardExpedition);
  LeaderboardArena = r.String("arena", LeaderboardArena);
  LeaderboardRift = r.String("rift", LeaderboardRift);
}

void LeaderboardManager::Awake() {
  if (!instance_.Claim(*this, InstanceLife::Run)) return;
  LoadConfiguration();
  engine::GameServices::Instance().Activate(DevelopmentBuild::enabled);  // the client's logs can carry account ids
  Authenticate();
}

void LeaderboardManager::OnDestroy() { instance_.Release(*this); }

void LeaderboardManager::Authenticate() {
  engine::GameServices& services = engine::GameServices::Instance();
  // The client may already be signed in while this object's flag is still false; the flag is then
  // set without a new request.
  if (isAuthenticated || services.IsAuthenticated()) {
    isAuthenticated = true;
    return;
  }
  // The callback may arrive after this object is destroyed, so it holds a checked reference
  // instead of a bare this.
  engine::Ref<LeaderboardManager> self = this;
  services.Authenticate([self](engine::SignInStatus status) {
    if (self) self->isAuthenticated = status == engine::SignInStatus::Success;
  });
}

void LeaderboardManager::PostScore(const std::string& leaderboardID, int64_t score) {
  engine::GameServices& services = engine::GameServices::Instance();
  if (isAuthenticated) {
    services.ReportScore(score, leaderboardID, [](bool) {});
    return;
  }
  engine::Ref<LeaderboardManager> self = this;
  services.Authenticate([self, leaderboardID, score](engine::SignInStatus status) {
    if (!self || status != engine::SignInStatus::Success) return;  // signed out: the score is dropped
    // Must be set before the repeated call, which then takes the direct branch above instead of
    // signing in again.
    self->isAuthenticated = true;
    self->PostScore(leaderboardID, score);
  });
}

// When signed out this only starts the sign-in; the screen does not open by itself afterwards and
// has to be asked for again.
void LeaderboardManager::ShowLeaderboardUI(const std::string& leaderboardID) {
  if (isAuthenticated)
    engine::GameServices::Instance().ShowLeaderboard(leaderboardID);
  else
    Authenticate();
}

void LeaderboardManager::ShowAllLeaderboardsUI() {
  if (isAuthenticated)
    engine::GameServices::Instance().ShowAllLeaderboards();
  else
    Authenticate();
}

void LeaderboardManager::PostLevelCleared() {
  // The effective level: a rift start leaves "LocationLevel" at the last expedition's level.
  int level = GameManager::GetCurrentEffectiveLevel();
  // A rift cleared at key level 7 posts 7 to the rift board, whatever "LocationLevel" holds.
  switch (GameManager::CurrentGameMode) {
    case GameMode::Expedition:
      PostScore(LeaderboardExpedition, level);
      break;
    case GameMode::Key:
      PostScore(LeaderboardRift, level);
      break;
    case GameMode::Arena:
      break;
  }
}

}  // namespace game
