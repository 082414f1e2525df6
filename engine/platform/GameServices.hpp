#pragma once
// The game-services client: sign-in, one cloud saved-game slot, leaderboards.
//
// Results are never delivered inside the call that asks for them: implementations queue each
// result and Pump(), which the engine calls once per frame on the main thread, runs the ones
// queued before it started. Callers therefore see the same order as with a phone platform whose
// answers arrive later, and a callback may start the next request safely.
//
// Opening a slot resolves conflicting versions by keeping the one with the longest played time.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/StaticState.hpp"

namespace engine {

enum class SignInStatus { Success, Canceled, NotAvailable, Failed };
enum class SavedGameStatus { Success, NotAuthenticated, BadInput, StorageError };

const char* ToString(SignInStatus status);
const char* ToString(SavedGameStatus status);

struct SavedGameMetadata {
  std::string name;
  double totalPlayedSeconds = 0;
  int64_t lastModifiedUnix = 0;
  bool isOpen = false;
};

class GameServices {
 public:
  using SignInCallback = std::function<void(SignInStatus)>;
  using OpenCallback = std::function<void(SavedGameStatus, std::optional<SavedGameMetadata>)>;
  using ReadCallback = std::function<void(SavedGameStatus, std::vector<uint8_t>)>;
  using CommitCallback = std::function<void(SavedGameStatus)>;
  using ReportCallback = std::function<void(bool)>;

  virtual ~GameServices() = default;

  virtual void Activate(bool debugLogging) = 0;
  virtual void Authenticate(SignInCallback onDone) = 0;
  virtual bool IsAuthenticated() const = 0;
  virtual void OpenSavedGame(const std::string& name, OpenCallback onDone) = 0;
  virtual void ReadSavedGame(const SavedGameMetadata& game, ReadCallback onDone) = 0;
  virtual void CommitSavedGame(const SavedGameMetadata& game, double playedTimeSeconds, std::vector<uint8_t> bytes,
                               CommitCallback onDone) = 0;
  virtual void ReportScore(int64_t score, const std::string& leaderboardId, ReportCallback onDone) = 0;
  virtual void ShowLeaderboard(const std::string& leaderboardId) = 0;
  virtual void ShowAllLeaderboards() = 0;

  // Runs the results queued before this call; results queued meanwhile wait for the next one.
  void Pump();
  bool HasPendingResults() const { return !pending_.empty(); }

  // The process-wide client; a DesktopGameServices until SetInstance replaces it.
  static GameServices& Instance();
  static void SetInstance(std::unique_ptr<GameServices> services);
  static void Reset();
  static inline const engine::StaticState resetsWith_{&Reset};

 protected:
  void Post(std::function<void()> result);

 private:
  std::vector<std::function<void()>> pending_;
};

}  // namespace engine
