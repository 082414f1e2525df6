/*
 * Stores saved games and best scores as files in one folder and passes results to callbacks
 * through Post. Authenticate has to succeed first: it creates the folder and sets the flag that
 * the slot and leaderboard calls test. OpenSavedGame then returns metadata marked as open, which
 * ReadSavedGame and CommitSavedGame require. A slot's bytes and its played time are separate
 * files, while the leaderboards share a single one. File errors are logged here, and callers see
 * only a status or a bool.
 */
#include "engine/platform/DesktopGameServices.hpp"

#include "engine/core/Format.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/AtomicFile.hpp"
#include "engine/platform/Clock.hpp"
#include "engine/platform/EnvironmentOverrides.hpp"

namespace engine {

namespace {

// An empty path is the mark for "no folder" that Activate and Authenticate test.
std::filesystem::path FolderFromEnvironment() {
  auto dir = EnvironmentOverrides::Get("RIFTWARDEN_CLOUD_DIR");
  return dir ? std::filesystem::path(*dir) : std::filesystem::path();
}

// Cannot clash with a slot's files, since those end in ".save" or ".meta.json".
constexpr const char* kLeaderboardFile = "leaderboards.json";

}  // namespace

DesktopGameServices::DesktopGameServices() : folder_(FolderFromEnvironment()) {}
DesktopGameServices::DesktopGameServices(std::filesystem::path folder) : folder_(std::move(folder)) {}

// The name becomes part of a path, so separators must not pass: "a/b" would point into another
// folder. The ranges are spelled out so that the result does not depend on the locale.
// OpenSavedGame, ReadSavedGame and CommitSavedGame all check it before building a path.
bool DesktopGameServices::IsValidSlotName(const std::string& name) {
  if (name.empty() || name.size() > 100 || name[0] == '.') return false;
  if (name.find("..") != std::string::npos) return false;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
              c == '.';
    if (!ok) return false;
  }
  return true;
}

std::filesystem::path DesktopGameServices::DataPath(const std::string& name) const { return folder_ / (name + ".save"); }
std::filesystem::path DesktopGameServices::MetaPath(const std::string& name) const {
  return folder_ / (name + ".meta.json");
}

void DesktopGameServices::Debug(const std::string& message) const {
  // Silent until Activate turns it on; errors and warnings go straight to Log and do not depend on
  // this flag.
  if (debugLogging_) Log::Info("Game services: " + message);
}

void DesktopGameServices::Activate(bool debugLogging) {
  debugLogging_ = debugLogging;
  Debug(folder_.empty() ? "activated without a cloud folder (set RIFTWARDEN_CLOUD_DIR)"
                        : "activated with the cloud folder \"" + folder_.string() + "\"");
}

void DesktopGameServices::Authenticate(SignInCallback onDone) {
  SignInStatus status = SignInStatus::Success;
  if (folder_.empty()) {
    status = SignInStatus::NotAvailable;
    Debug("sign-in not available: no cloud folder");
  } else {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    // The result of create_directories is no guide, as it is also false for a folder that already
    // exists. If ec is set, is_directory is not called, so the message below still carries the
    // first error.
    if (ec || !std::filesystem::is_directory(folder_, ec)) {
      status = SignInStatus::Failed;
      Log::Error("Game services: the cloud folder \"" + folder_.string() + "\" cannot be used (" +
                 (ec ? ec.message() : std::string("not a folder")) + "); signed out.");
    }
  }
  // Assigned on failure too, so a failed second attempt ends an earlier sign-in.
  authenticated_ = status == SignInStatus::Success;
  if (authenticated_) Debug("signed in");
  // The closure owns the callback and the status, so it does not rely on this function's locals
  // when it runs. An empty callback is allowed.
  Post([cb = std::move(onDone), status] {
    if (cb) cb(status);
  });
}

void DesktopGameServices::OpenSavedGame(const std::string& name, OpenCallback onDone) {
  // Moves onDone away, so it may run only once per call; that is why the early exits return with
  // it. ReadSavedGame and CommitSavedGame follow the same pattern.
  auto answer = [&](SavedGameStatus status, std::optional<SavedGameMetadata> meta) {
    Post([cb = std::move(onDone), status, meta = std::move(meta)] {
      if (cb) cb(status, meta);
    });
  };
  if (!authenticated_) return answer(SavedGameStatus::NotAuthenticated, std::nullopt);
  if (!IsValidSlotName(name)) {
    Log::Error("Game services: refused the saved-game name \"" + name + "\" (not a plain file name).");
    return answer(SavedGameStatus::BadInput, std::nullopt);
  }
  SavedGameMetadata meta;
  meta.name = name;
  meta.isOpen = true;
  // A slot without this file is new: it opens successfully and keeps the default played time.
  if (AtomicFile::Exists(MetaPath(name))) {
    auto text = AtomicFile::Read(MetaPath(name));
    // A failed read is turned into a failed parse, so both end in the one warning below.
    auto parsed = text ? JsonText::Parse(text.Value()) : Result<Json>(Failure{text.Error()});
    const Json* json = parsed ? &parsed.Value() : nullptr;
    // The null default makes a missing key fail the number test just like a value of the wrong
    // type. The modification time is taken only when the played time is usable.
    if (json && json->is_object() && json->value("playedTimeSeconds", Json()).is_number()) {
      meta.totalPlayedSeconds = (*json)["playedTimeSeconds"].get<double>();
      if (json->value("modifiedUnix", Json()).is_number_integer())
        meta.lastModifiedUnix = (*json)["modifiedUnix"].get<int64_t>();
    } else {
      Log::Warning("Game services: the played time in \"" + MetaPath(name).string() +
                   "\" is unreadable; it counts as 0.");
    }
  }
  Debug("opened \"" + name + "\" (played " + ToRoundTrip(meta.totalPlayedSeconds) + " s)");
  answer(SavedGameStatus::Success, meta);
}

void DesktopGameServices::ReadSavedGame(const SavedGameMetadata& game, ReadCallback onDone) {
  auto answer = [&](SavedGameStatus status, std::vector<uint8_t> bytes) {
    Post([cb = std::move(onDone), status, bytes = std::move(bytes)]() mutable {
      if (cb) cb(status, std::move(bytes));
    });
  };
  if (!authenticated_) return answer(SavedGameStatus::NotAuthenticated, {});
  // The metadata comes back from the caller, so its name is checked again and not assumed to be
  // the one that was opened.
  if (!game.isOpen || !IsValidSlotName(game.name)) return answer(SavedGameStatus::BadInput, {});
  // A slot that was never saved is no error: the answer is Success with no bytes, and only the
  // status tells it from a failed read.
  if (!AtomicFile::Exists(DataPath(game.name))) return answer(SavedGameStatus::Success, {});
  auto data = AtomicFile::Read(DataPath(game.name));
  if (!data) {
    Log::Error("Game services: cannot read the saved game " + data.Error() + ".");
    return answer(SavedGameStatus::StorageError, {});
  }
  Debug("read \"" + game.name + "\" (" + std::to_string(data.Value().size()) + " bytes)");
  answer(SavedGameStatus::Success, std::vector<uint8_t>(data.Value().begin(), data.Value().end()));
}

void DesktopGameServices::CommitSavedGame(const SavedGameMetadata& game, double playedTimeSeconds,
                                          std::vector<uint8_t> bytes, CommitCallback onDone) {
  auto answer = [&](SavedGameStatus status) {
    Post([cb = std::move(onDone), status] {
      if (cb) cb(status);
    });
  };
  if (!authenticated_) return answer(SavedGameStatus::NotAuthenticated);
  if (!game.isOpen || !IsValidSlotName(game.name)) return answer(SavedGameStatus::BadInput);
  // The bytes go first, so a played time is not recorded for bytes that could not be written. The
  // view borrows the buffer of bytes, which must stay unchanged until Write returns.
  auto data = AtomicFile::Write(DataPath(game.name),
                                std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  if (!data) {
    Log::Error("Game services: cannot write the saved game " + data.Error() + ".");
    return answer(SavedGameStatus::StorageError);
  }
  Json meta = {{"playedTimeSeconds", playedTimeSeconds}, {"modifiedUnix", Clock::UtcNowUnixSeconds()}};
  auto written = AtomicFile::Write(MetaPath(game.name), JsonText::Dump(meta));
  if (!written) {
    Log::Error("Game services: cannot write the played time " + written.Error() + ".");
    return answer(SavedGameStatus::StorageError);
  }
  Debug("committed \"" + game.name + "\" (" + std::to_string(bytes.size()) + " bytes, played " +
        ToRoundTrip(playedTimeSeconds) + " s)");
  answer(SavedGameStatus::Success);
}

// Returns a JSON object in every case, because the callers look boards up by key. A missing file
// simply means no scores yet. Although const, it may move a file on disk.
Json DesktopGameServices::LoadLeaderboards() const {
  std::filesystem::path file = folder_ / kLeaderboardFile;
  if (!AtomicFile::Exists(file)) return Json::object();
  auto text = AtomicFile::Read(file);
  if (text) {
    auto parsed = JsonText::Parse(text.Value());
    if (parsed && parsed.Value().is_object()) return std::move(parsed).Value();
  }
  // Moved away before starting empty, since the next ReportScore would otherwise write over the
  // old content.
  auto aside = AtomicFile::SetAside(file);
  Log::Error("Game services: the leaderboards in \"" + file.string() + "\" are unreadable; " +
             (aside ? "kept as \"" + aside.Value().string() + "\"" : aside.Error()) + ", starting empty.");
  return Json::object();
}

void DesktopGameServices::ReportScore(int64_t score, const std::string& leaderboardId, ReportCallback onDone) {
  bool ok = authenticated_ && !leaderboardId.empty();
  if (ok) {
    Json boards = LoadLeaderboards();
    auto it = boards.find(leaderboardId);
    // A stored value that is not an integer counts as beaten. An equal score does not: with 500
    // stored, reporting 500 writes nothing and still answers true.
    bool better = it == boards.end() || !it->is_number_integer() || it->get<int64_t>() < score;
    if (better) {
      boards[leaderboardId] = score;
      // The whole file is rewritten, so the other boards must be in the object loaded above.
      auto written = AtomicFile::Write(folder_ / kLeaderboardFile, JsonText::Dump(boards, 2));
      if (!written) {
        Log::Error("Game services: cannot write the leaderboards " + written.Error() + ".");
        ok = false;
      }
    }
    Debug("score " + std::to_string(score) + " reported to \"" + leaderboardId + "\"");
  }
  Post([cb = std::move(onDone), ok] {
    if (cb) cb(ok);
  });
}

void DesktopGameServices::ShowLeaderboard(const std::string& leaderboardId) {
  if (!authenticated_) {
    Log::Info("Game services: not signed in; no leaderboard to show.");
    return;
  }
  Json boards = LoadLeaderboards();
  auto it = boards.find(leaderboardId);
  if (it == boards.end())
    Log::Info("Leaderboard \"" + leaderboardId + "\": no score yet.");
  else
    Log::Info("Leaderboard \"" + leaderboardId + "\": best score " + it->dump() + ".");
}

void DesktopGameServices::ShowAllLeaderboards() {
  if (!authenticated_) {
    Log::Info("Game services: not signed in; no leaderboard to show.");
    return;
  }
  Json boards = LoadLeaderboards();
  if (boards.empty()) Log::Info("Leaderboards: no score yet.");
  // With no boards the loop runs zero times, so the message above needs no return.
  for (auto it = boards.begin(); it != boards.end(); ++it)
    Log::Info("Leaderboard \"" + it.key() + "\": best score " + it.value().dump() + ".");
}

}  // namespace engine
