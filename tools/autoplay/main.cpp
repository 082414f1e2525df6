// autoplay --mode expedition --levels N --seed S [--user-dir DIR]
// autoplay --mode arena --waves N [--prepare L] --seed S [--user-dir DIR]
// Plays the real game headless with a scripted player from the hub through the portal and the mode
// window into expedition levels 1 to N (one line per level), or through L expedition runs (5 by
// default: levels 1, 2 and 3, then level 3 again) and then into an arena run that retreats after
// wave N (one line for the run, with the record the save holds), and back to the hub. Exit
// status 0 when everything was cleared, 1 when the game stopped making progress, a frame failed, a
// level could not be cleared or the record was not saved, 2 for a bad command line. With
// --user-dir the run's save, preferences and analytics are kept in DIR for inspection.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/Log.hpp"
#include "tools/autoplay/AutoPlayer.hpp"
#include "tools/autoplay/HeadlessGame.hpp"

namespace {

int Usage(const char* message) {
  std::fprintf(stderr,
               "autoplay: %s\nusage: autoplay --mode expedition --levels N (1..50) --seed S [--user-dir DIR] "
               "[--verbose]\n"
               "       autoplay --mode arena --waves N (1..1000) [--prepare L (0..50)] --seed S [--user-dir DIR] "
               "[--verbose]\n",
               message);
  return 2;
}

bool ParseInt(const char* text, long low, long high, long& out) {
  char* end = nullptr;
  long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || value < low || value > high) return false;
  out = value;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string mode = "expedition";
  long levels = 1, waves = 0, prepare = 5, seed = 1;
  bool verbose = false;
  std::string userDir;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    bool hasValue = i + 1 < argc;
    if (arg == "--mode" && hasValue) {
      mode = argv[++i];
    } else if (arg == "--levels" && hasValue) {
      if (!ParseInt(argv[++i], 1, 50, levels)) return Usage("--levels takes a number from 1 to 50");
    } else if (arg == "--waves" && hasValue) {
      if (!ParseInt(argv[++i], 1, 1000, waves)) return Usage("--waves takes a number from 1 to 1000");
    } else if (arg == "--prepare" && hasValue) {
      if (!ParseInt(argv[++i], 0, 50, prepare)) return Usage("--prepare takes a number from 0 to 50");
    } else if (arg == "--seed" && hasValue) {
      if (!ParseInt(argv[++i], 0, 2147483647L, seed)) return Usage("--seed takes a number from 0 to 2147483647");
    } else if (arg == "--user-dir" && hasValue) {
      userDir = argv[++i];
      if (userDir.empty()) return Usage("--user-dir takes a folder");
    } else if (arg == "--verbose") {
      verbose = true;
    } else {
      return Usage(("unknown argument '" + arg + "'").c_str());
    }
  }
  if (mode != "expedition" && mode != "arena") return Usage("--mode is expedition or arena");
  const bool arena = mode == "arena";
  if (arena && waves == 0) return Usage("--mode arena needs --waves N");
  engine::Log::SetMinimumLevel(verbose ? engine::LogLevel::Warning : engine::LogLevel::Error);

  autoplay::HeadlessGame game(static_cast<uint32_t>(seed), userDir);
  if (!game.Start()) {
    std::fprintf(stderr, "autoplay: the first scene could not be built\n");
    return 1;
  }
  // Said on every run, so nobody takes a pass for the player's road until the tutorial opens it.
  std::printf(
      "autoplay: no tutorial yet, so the runner itself unlocks the portal, the mode window's controls, the arena "
      "and the Talent Shrine, and gives itself an arena ticket when it has none\n");
  autoplay::AutoPlayer player(game, arena ? autoplay::AutoPlayer::Mode::Arena : autoplay::AutoPlayer::Mode::Expedition,
                              static_cast<int>(arena ? waves : levels), static_cast<int>(prepare));
  player.trace = verbose;
  player.onLevelFinished = [](const autoplay::AutoPlayer::LevelReport& r) {
    std::printf("level %d%s: zones %d, enemies killed %d, boss killed %s, frames %llu\n", r.level,
                r.attempt > 1 ? (" (attempt " + std::to_string(r.attempt) + ")").c_str() : "", r.zones,
                r.enemiesKilled, r.bossKilled ? "yes" : (r.heroDied ? "no (the hero died)" : "no"),
                static_cast<unsigned long long>(r.frames));
    std::fflush(stdout);
  };
  player.onArenaFinished = [](const autoplay::AutoPlayer::ArenaReport& r) {
    std::printf("arena: waves cleared %d, retreated, record saved %d, frames %llu\n", r.wavesCleared, r.recordSaved,
                static_cast<unsigned long long>(r.frames));
    std::fflush(stdout);
  };
  if (!player.Run()) {
    std::printf("autoplay failed after %llu frames: %s\n", static_cast<unsigned long long>(game.frames()),
                player.failure().c_str());
    return 1;
  }
  if (arena)
    std::printf("autoplay: %ld arena wave%s cleared after %ld expedition run%s, seed %ld, %llu frames, talent points "
                "spent %d\n",
                waves, waves == 1 ? "" : "s", prepare, prepare == 1 ? "" : "s", seed,
                static_cast<unsigned long long>(game.frames()), player.talentPointsSpent());
  else
    std::printf("autoplay: %ld expedition level%s cleared, seed %ld, %llu frames, talent points spent %d\n", levels,
                levels == 1 ? "" : "s", seed, static_cast<unsigned long long>(game.frames()), player.talentPointsSpent());
  return 0;
}
