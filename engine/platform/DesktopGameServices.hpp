#pragma once
// Game services on desktop: the cloud slot is a file in a folder (a synced folder serves as the
// cloud), named by RIFTWARDEN_CLOUD_DIR. Without a folder, sign-in fails as on a phone without the
// services. Per slot: "<name>.save" holds the bytes, "<name>.meta.json" the played time beside
// them; "leaderboards.json" keeps the best score per leaderboard. The folder holds one version of
// each slot, so there is never a conflict to resolve. Showing a leaderboard only logs it.
#include <filesystem>

#include "engine/platform/GameServices.hpp"
#include "engine/platform/Json.hpp"

namespace engine {

class DesktopGameServices : public GameServices {
 public:
  // Folder from RIFTWARDEN_CLOUD_DIR (none when unset or empty).
  DesktopGameServices();
  // An explicit folder; an empty path means none.
  explicit DesktopGameServices(std::filesystem::path folder);

  void Activate(bool debugLogging) override;
  void Authenticate(SignInCallback onDone) override;
  bool IsAuthenticated() const override { return authenticated_; }
  void OpenSavedGame(const std::string& name, OpenCallback onDone) override;
  void ReadSavedGame(const SavedGameMetadata& game, ReadCallback onDone) override;
  void CommitSavedGame(const SavedGameMetadata& game, double playedTimeSeconds, std::vector<uint8_t> bytes,
                       CommitCallback onDone) override;
  void ReportScore(int64_t score, const std::string& leaderboardId, ReportCallback onDone) override;
  void ShowLeaderboard(const std::string& leaderboardId) override;
  void ShowAllLeaderboards() override;

  // Slot names are plain file names: letters, digits, "_", "-" and "." (not first), no "..".
  static bool IsValidSlotName(const std::string& name);
  const std::filesystem::path& Folder() const { return folder_; }

 private:
  std::filesystem::path DataPath(const std::string& name) const;
  std::filesystem::path MetaPath(const std::string& name) const;
  Json LoadLeaderboards() const;
  void Debug(const std::string& message) const;

  std::filesystem::path folder_;
  bool authenticated_ = false;
  bool debugLogging_ = false;
};

}  // namespace engine
