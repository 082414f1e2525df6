/*
 * Imitates the game services in memory, for callers that want to steer the outcome. The service
 * calls note themselves in the calls list; then signedIn and the fail switches decide the result,
 * which goes to the callback through Post. A slot is a list of versions: AddVersion can stack
 * several, opening the slot reduces them to one, and a commit replaces the list. Reading takes the
 * first version without resolving, so the slot should be opened before it is read.
 */
#include "engine/platform/FakeGameServices.hpp"

#include <algorithm>

namespace engine {

namespace {
// Gives call texts a short number: 12.5 becomes "12.500000", then "12.5". The point stops the
// stripping, so 90 becomes "90." and then "90", not "9".
std::string Number(double v) {
  std::string s = std::to_string(v);
  s.erase(s.find_last_not_of('0') + 1);
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}
}  // namespace

void FakeGameServices::AddVersion(const std::string& name, const std::string& text, double playedSeconds) {
  slots[name].push_back({std::vector<uint8_t>(text.begin(), text.end()), playedSeconds});
}

void FakeGameServices::Resolve(const std::string& name) {
  // Creates an empty list for an unknown name, which SlotText and SlotPlayedSeconds treat as no
  // save.
  auto& versions = slots[name];
  if (versions.size() <= 1) return;
  // On equal times max_element returns the first, so the version added earlier wins.
  auto longest = std::max_element(versions.begin(), versions.end(),
                                  [](const Version& a, const Version& b) { return a.playedSeconds < b.playedSeconds; });
  // Copied out because longest points into the list that is replaced next.
  Version kept = *longest;
  versions = {kept};
}

std::string FakeGameServices::SlotText(const std::string& name) const {
  auto it = slots.find(name);
  if (it == slots.end() || it->second.empty()) return {};
  auto& bytes = it->second.front().bytes;
  return std::string(bytes.begin(), bytes.end());
}

double FakeGameServices::SlotPlayedSeconds(const std::string& name) const {
  auto it = slots.find(name);
  return it == slots.end() || it->second.empty() ? 0.0 : it->second.front().playedSeconds;
}

void FakeGameServices::Activate(bool debugLogging) {
  calls.push_back(debugLogging ? "Activate debug" : "Activate");
  activated = true;
}

void FakeGameServices::Authenticate(SignInCallback onDone) {
  calls.push_back("Authenticate");
  SignInStatus status = failSignIn ? SignInStatus::Canceled : SignInStatus::Success;
  // A refused sign-in also ends an earlier one.
  signedIn = status == SignInStatus::Success;
  Post([cb = std::move(onDone), status] {
    if (cb) cb(status);
  });
}

void FakeGameServices::OpenSavedGame(const std::string& name, OpenCallback onDone) {
  calls.push_back("Open " + name);
  SavedGameStatus status = SavedGameStatus::Success;
  std::optional<SavedGameMetadata> meta;
  // A missing sign-in outranks failOpen, and that outranks openWithoutMetadata, which answers
  // Success with no metadata.
  if (!signedIn) {
    status = SavedGameStatus::NotAuthenticated;
  } else if (failOpen) {
    status = SavedGameStatus::StorageError;
  } else if (!openWithoutMetadata) {
    // Must come before SlotPlayedSeconds, which reads only the first version.
    Resolve(name);
    meta = SavedGameMetadata{name, SlotPlayedSeconds(name), 0, true};
  }
  Post([cb = std::move(onDone), status, meta] {
    if (cb) cb(status, meta);
  });
}

void FakeGameServices::ReadSavedGame(const SavedGameMetadata& game, ReadCallback onDone) {
  calls.push_back("Read " + game.name);
  SavedGameStatus status = !signedIn ? SavedGameStatus::NotAuthenticated
                           : failRead ? SavedGameStatus::StorageError
                           : !game.isOpen ? SavedGameStatus::BadInput
                                          : SavedGameStatus::Success;
  // An unknown slot gives empty text, so it reads as Success with no bytes.
  std::string text = status == SavedGameStatus::Success ? SlotText(game.name) : std::string();
  Post([cb = std::move(onDone), status, text] {
    if (cb) cb(status, std::vector<uint8_t>(text.begin(), text.end()));
  });
}

void FakeGameServices::CommitSavedGame(const SavedGameMetadata& game, double playedTimeSeconds,
                                       std::vector<uint8_t> bytes, CommitCallback onDone) {
  calls.push_back("Commit " + game.name + " " + Number(playedTimeSeconds));
  SavedGameStatus status = !signedIn ? SavedGameStatus::NotAuthenticated
                           : failCommit ? SavedGameStatus::StorageError
                           : !game.isOpen ? SavedGameStatus::BadInput
                                          : SavedGameStatus::Success;
  // Only a successful commit touches the slot, and it drops whatever versions were there.
  if (status == SavedGameStatus::Success) slots[game.name] = {Version{std::move(bytes), playedTimeSeconds}};
  Post([cb = std::move(onDone), status] {
    if (cb) cb(status);
  });
}

void FakeGameServices::ReportScore(int64_t score, const std::string& leaderboardId, ReportCallback onDone) {
  calls.push_back("ReportScore " + leaderboardId + " " + std::to_string(score));
  bool ok = signedIn && !failReport;
  if (ok) {
    auto it = bestScores.find(leaderboardId);
    // A lower score leaves the best one in place but is still answered with true.
    if (it == bestScores.end() || it->second < score) bestScores[leaderboardId] = score;
  }
  Post([cb = std::move(onDone), ok] {
    if (cb) cb(ok);
  });
}

void FakeGameServices::ShowLeaderboard(const std::string& leaderboardId) {
  calls.push_back("ShowLeaderboard " + leaderboardId);
  // The attempt is noted in calls either way, but only a signed-in one counts as shown.
  if (signedIn) shownLeaderboards.push_back(leaderboardId);
}

void FakeGameServices::ShowAllLeaderboards() {
  calls.push_back("ShowAllLeaderboards");
  // "*" is the entry for the view of all boards.
  if (signedIn) shownLeaderboards.push_back("*");
}

}  // namespace engine
