// autoplay --mode expedition --levels N --seed S
// Plays the real game headless with a scripted player from the hub through the portal and the mode
// window into expedition levels 1 to N, and back. One line per level; exit status 0 when every
// level was cleared, 1 when the game stopped making progress, a frame failed or a level could not
// be cleared, 2 for a bad command line.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/Log.hpp"
#include "tools/autoplay/AutoPlayer.hpp"
#include "tools/autoplay/HeadlessGame.hpp"

namespace {

int Usage(const char* message) {
  std::fprintf(stderr, "autoplay: %s\nusage: autoplay --mode expedition --levels N (1..50) --seed S [--verbose]\n",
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
  long levels = 1, seed = 1;
  bool verbose = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    bool hasValue = i + 1 < argc;
    if (arg == "--mode" && hasValue) {
      mode = argv[++i];
    } else if (arg == "--levels" && hasValue) {
      if (!ParseInt(argv[++i], 1, 50, levels)) return Usage("--levels takes a number from 1 to 50");
    } else if (arg == "--seed" && hasValue) {
      if (!ParseInt(argv[++i], 0, 2147483647L, seed)) return Usage("--seed takes a number from 0 to 2147483647");
    } else if (arg == "--verbose") {
      verbose = true;
    } else {
      return Usage(("unknown argument '" + arg + "'").c_str());
    }
  }
  if (mode != "expedition") return Usage("only --mode expedition is played for now");
  engine::Log::SetMinimumLevel(verbose ? engine::LogLevel::Warning : engine::LogLevel::Error);

  autoplay::HeadlessGame game(static_cast<uint32_t>(seed));
  if (!game.Start()) {
    std::fprintf(stderr, "autoplay: the first scene could not be built\n");
    return 1;
  }
  autoplay::AutoPlayer player(game, static_cast<int>(levels));
  player.trace = verbose;
  player.onLevelFinished = [](const autoplay::AutoPlayer::LevelReport& r) {
    std::printf("level %d%s: zones %d, enemies killed %d, boss killed %s, frames %llu\n", r.level,
                r.attempt > 1 ? (" (attempt " + std::to_string(r.attempt) + ")").c_str() : "", r.zones,
                r.enemiesKilled, r.bossKilled ? "yes" : (r.heroDied ? "no (the hero died)" : "no"),
                static_cast<unsigned long long>(r.frames));
    std::fflush(stdout);
  };
  if (!player.Run()) {
    std::printf("autoplay failed after %llu frames: %s\n", static_cast<unsigned long long>(game.frames()),
                player.failure().c_str());
    return 1;
  }
  std::printf("autoplay: %ld expedition level%s cleared, seed %ld, %llu frames\n", levels, levels == 1 ? "" : "s",
              seed, static_cast<unsigned long long>(game.frames()));
  return 0;
}
