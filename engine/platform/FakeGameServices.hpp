#pragma once
// In-memory game services for tests: every step can be told to fail, every call is recorded
// ("Authenticate", "Open cloud_save", "Commit cloud_save 500"...), and a slot may hold several
// conflicting versions, of which opening keeps the one with the longest played time.
#include <map>
#include <string>
#include <vector>

#include "engine/platform/GameServices.hpp"

namespace engine {

class FakeGameServices : public GameServices {
 public:
  struct Version {
    std::vector<uint8_t> bytes;
    double playedSeconds = 0;
  };

  bool failSignIn = false;
  bool failOpen = false;
  bool openWithoutMetadata = false;
  bool failRead = false;
  bool failCommit = false;
  bool failReport = false;
  bool signedIn = false;
  bool activated = false;

  std::vector<std::string> calls;
  std::map<std::string, std::vector<Version>> slots;
  std::map<std::string, int64_t> bestScores;
  std::vector<std::string> shownLeaderboards;  // "*" for the all-leaderboards screen

  // Puts one more version into a slot (several make a conflict).
  void AddVersion(const std::string& name, const std::string& text, double playedSeconds);
  // The slot's current text (after conflict resolution); empty when there is none.
  std::string SlotText(const std::string& name) const;
  double SlotPlayedSeconds(const std::string& name) const;

  void Activate(bool debugLogging) override;
  void Authenticate(SignInCallback onDone) override;
  bool IsAuthenticated() const override { return signedIn; }
  void OpenSavedGame(const std::string& name, OpenCallback onDone) override;
  void ReadSavedGame(const SavedGameMetadata& game, ReadCallback onDone) override;
  void CommitSavedGame(const SavedGameMetadata& game, double playedTimeSeconds, std::vector<uint8_t> bytes,
                       CommitCallback onDone) override;
  void ReportScore(int64_t score, const std::string& leaderboardId, ReportCallback onDone) override;
  void ShowLeaderboard(const std::string& leaderboardId) override;
  void ShowAllLeaderboards() override;

 private:
  void Resolve(const std::string& name);
};

}  // namespace engine
