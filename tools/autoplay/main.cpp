// autoplay --mode expedition --levels N --seed S [--user-dir DIR]
// autoplay --mode arena --waves N [--prepare L] --seed S [--user-dir DIR]
// Either may add --ally CLASS: the class is unlocked once the gold suffices and summoned in battle
// whenever a charge is ready (see AllyRoad).
// autoplay --mode quests --seed S [--user-dir DIR]: the side-quest road (tools/autoplay/QuestRoad.hpp)
// autoplay --mode tutorial --seed S [--user-dir DIR]: the tutorial from a fresh save (tools/autoplay/TutorialRoad.hpp)
// autoplay --mode rift [--levels N] --seed S [--user-dir DIR]: N expedition levels (3 by default),
// then the crafting road and a rift opened with a crafted key (tools/autoplay/RiftRoad.hpp).
// Every other mode takes --tutorial play|skip: play the tutorial first, or (the default) start from the
// save of a player who finished it.
// Plays the real game headless with a scripted player from the hub through the portal and the mode
// window into expedition levels 1 to N (one line per level), or through L expedition runs (5 by
// default: levels 1, 2 and 3, then level 3 again) and then into an arena run that retreats after
// wave N (one line for the run, with the record the save holds), and back to the hub. Exit
// status 0 when everything was cleared, 1 when the game stopped making progress, a frame failed, a
// level could not be cleared or the record was not saved, 2 for a bad command line. At a first
// launch it prints the kit the game gave ("kit: ..."), after each level what it took there
// ("loot: ..."); after the run it starts the game again on the same user folder, as a player
// reopening it, and prints what that finds ("restart: ..."), which must be what the run had.
// `--restart` is that second start (it needs --user-dir). With --user-dir the run's save,
// preferences and analytics are kept in DIR for inspection.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "game/allies/AllyProgressionManager.hpp"
#include "game/core/GPSLoader/VoziDAZ.hpp"
#include "game/core/GPSLoader/VoziDAZLoader.hpp"
#include "tools/autoplay/Belongings.hpp"
#include "tools/autoplay/AllyRoad.hpp"
#include "tools/autoplay/AutoPlayer.hpp"
#include "tools/autoplay/HeadlessGame.hpp"
#include "tools/autoplay/ItemRoad.hpp"
#include "tools/autoplay/QuestRoad.hpp"
#include "tools/autoplay/RiftRoad.hpp"
#include "tools/autoplay/TutorialRoad.hpp"

namespace {

extern "C" char** environ;

constexpr const char* kBelongingsFile = "autoplay_belongings.txt";

int Usage(const char* message) {
  std::fprintf(stderr,
               "autoplay: %s\nusage: autoplay --mode expedition --levels N (1..50) --seed S [--user-dir DIR] "
               "[--verbose]\n"
               "       autoplay --mode arena --waves N (1..1000) [--prepare L (0..50)] --seed S [--user-dir DIR] "
               "[--verbose]\n"
               "       autoplay --mode quests --seed S [--user-dir DIR] [--verbose]\n"
               "       autoplay --mode rift [--levels N (1..50)] --seed S [--user-dir DIR] [--verbose]\n"
               "       autoplay --mode tutorial --seed S [--user-dir DIR] [--verbose]\n"
               "       autoplay --restart --user-dir DIR --seed S\n"
               "       either of the first two may add --ally tank|healer|archer|rogue|mage\n"
               "       all but the tutorial mode take --tutorial play|skip (skip by default)\n",
               message);
  return 2;
}

bool Loaded() {
  return game::VoziDAZ::isInitialized && game::VoziDAZLoader::isVoziDAZInitialized &&
         !game::VoziDAZLoader::isLoadingData;
}

// The second start: the game opened again on the run's folder; what it finds must be what the run
// left (the run wrote that beside the save).
int Restart(uint32_t seed, const std::filesystem::path& folder) {
  std::ifstream in(folder / kBelongingsFile);
  std::stringstream expected;
  expected << in.rdbuf();
  autoplay::HeadlessGame game(seed, folder);
  if (!game.Start()) {
    std::printf("restart: the first scene could not be built\n");
    return 1;
  }
  for (int frame = 0; frame < 60 * 60 && !Loaded(); ++frame)
    if (!game.Step()) {
      std::printf("restart: %s\n", game.error().c_str());
      return 1;
    }
  for (int frame = 0; frame < 30; ++frame) game.Step();  // the resources come in after the inventory
  const std::string found = autoplay::Belongings::Read().Line();
  std::printf("restart: %s\n", found.c_str());
  if (!Loaded()) {
    std::printf("restart: the save did not load within a minute\n");
    return 1;
  }
  if (found != expected.str()) {
    std::printf("restart: differs from what the run had: %s\n", expected.str().c_str());
    return 1;
  }
  return autoplay::ItemRoad::CheckBoughtOfferAfterRestart(game, folder) ? 0 : 1;
}

// Starts this program again with `--restart` on the same folder and waits for it.
int RunRestart(const char* self, uint32_t seed, const std::filesystem::path& folder) {
  std::fflush(stdout);
  std::vector<std::string> args = {self, "--restart", "--user-dir", folder.string(), "--seed", std::to_string(seed)};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  if (posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, argv.data(), environ) != 0) {
    std::printf("restart: the game could not be started again\n");
    return 1;
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return 1;
  return WEXITSTATUS(status);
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
  bool verbose = false, restart = false, levelsGiven = false;
  std::filesystem::path userDir;
  std::string ally;
  std::optional<autoplay::TutorialRoad::Choice> tutorial;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    bool hasValue = i + 1 < argc;
    if (arg == "--mode" && hasValue) {
      mode = argv[++i];
    } else if (arg == "--levels" && hasValue) {
      if (!ParseInt(argv[++i], 1, 50, levels)) return Usage("--levels takes a number from 1 to 50");
      levelsGiven = true;
    } else if (arg == "--waves" && hasValue) {
      if (!ParseInt(argv[++i], 1, 1000, waves)) return Usage("--waves takes a number from 1 to 1000");
    } else if (arg == "--prepare" && hasValue) {
      if (!ParseInt(argv[++i], 0, 50, prepare)) return Usage("--prepare takes a number from 0 to 50");
    } else if (arg == "--seed" && hasValue) {
      if (!ParseInt(argv[++i], 0, 2147483647L, seed)) return Usage("--seed takes a number from 0 to 2147483647");
    } else if (arg == "--user-dir" && hasValue) {
      userDir = argv[++i];
      if (userDir.empty()) return Usage("--user-dir takes a folder");
    } else if (arg == "--ally" && hasValue) {
      ally = argv[++i];
      if (ally != "tank" && ally != "healer" && ally != "archer" && ally != "rogue" && ally != "mage")
        return Usage("--ally takes tank, healer, archer, rogue or mage");
    } else if (arg == "--tutorial" && hasValue) {
      autoplay::TutorialRoad::Choice choice{};
      if (!autoplay::TutorialRoad::ParseChoice(argv[++i], choice)) return Usage("--tutorial takes play or skip");
      tutorial = choice;
    } else if (arg == "--restart") {
      restart = true;
    } else if (arg == "--verbose") {
      verbose = true;
    } else {
      return Usage(("unknown argument '" + arg + "'").c_str());
    }
  }
  if (mode == "tutorial") {
    if (tutorial) return Usage("--mode tutorial always plays the tutorial");
    if (restart && userDir.empty()) return Usage("--restart needs --user-dir");
    engine::Log::SetMinimumLevel(verbose ? engine::LogLevel::Warning : engine::LogLevel::Error);
    return autoplay::TutorialRoad::Main(static_cast<uint32_t>(seed), userDir, restart, verbose, argv[0]);
  }
  const autoplay::TutorialRoad::Choice tutorialChoice = tutorial.value_or(autoplay::TutorialRoad::Choice::Skip);
  if (mode == "quests") {
    if (restart && userDir.empty()) return Usage("--restart needs --user-dir");
    engine::Log::SetMinimumLevel(verbose ? engine::LogLevel::Warning : engine::LogLevel::Error);
    return autoplay::QuestRoad::Main(static_cast<uint32_t>(seed), userDir, restart, verbose, argv[0], tutorialChoice);
  }
  if (restart) {
    if (userDir.empty()) return Usage("--restart needs --user-dir");
    engine::Log::SetMinimumLevel(verbose ? engine::LogLevel::Warning : engine::LogLevel::Error);
    return Restart(static_cast<uint32_t>(seed), userDir);
  }
  if (mode != "expedition" && mode != "arena" && mode != "rift")
    return Usage("--mode is expedition, arena, quests, rift or tutorial");
  const bool arena = mode == "arena", rift = mode == "rift";
  if (rift && !levelsGiven) levels = 3;
  if (arena && waves == 0) return Usage("--mode arena needs --waves N");
  engine::Log::SetMinimumLevel(verbose ? engine::LogLevel::Warning : engine::LogLevel::Error);

  autoplay::HeadlessGame game(static_cast<uint32_t>(seed), userDir);
  if (!game.Start()) {
    std::fprintf(stderr, "autoplay: the first scene could not be built\n");
    return 1;
  }
  if (std::string why; !autoplay::TutorialRoad::Prepare(game, tutorialChoice, verbose, why)) {
    std::printf("autoplay failed after %llu frames: %s\n", static_cast<unsigned long long>(game.frames()), why.c_str());
    return 1;
  }
  autoplay::AutoPlayer player(game, arena ? autoplay::AutoPlayer::Mode::Arena : autoplay::AutoPlayer::Mode::Expedition,
                              static_cast<int>(arena ? waves : levels), static_cast<int>(prepare));
  player.trace = verbose;
  autoplay::RiftRoad craftingRoad(game, rift ? autoplay::RiftRoad::Plan::Rift : autoplay::RiftRoad::Plan::BowOnly);
  if (rift || arena) craftingRoad.Install(player);
  autoplay::AutoPlayer::LevelReport lastLevel;
  std::optional<autoplay::AllyRoad> allyRoad;
  if (!ally.empty()) {
    allyRoad.emplace(ally);
    player.onFrame = [&] { return allyRoad->Think(game.world(), static_cast<float>(game.frames()) * autoplay::HeadlessGame::kFrameSeconds); };
    player.onHub = [&](std::optional<engine::Vector2> hero, const std::function<void(engine::Vector2)>& walkTo,
                       const std::function<void()>& stop) {
      return allyRoad->ThinkHub(game.world(), hero, walkTo, stop,
                                static_cast<float>(game.frames()) * autoplay::HeadlessGame::kFrameSeconds);
    };
  }
  player.onKit = [] {
    std::printf("kit: %s\n", autoplay::Belongings::Read().Line().c_str());
    std::fflush(stdout);
  };
  player.onLevelFinished = [&lastLevel](const autoplay::AutoPlayer::LevelReport& r) {
    lastLevel = r;
    std::printf("level %d%s: zones %d, enemies killed %d, boss killed %s, frames %llu\n", r.level,
                r.attempt > 1 ? (" (attempt " + std::to_string(r.attempt) + ")").c_str() : "", r.zones,
                r.enemiesKilled, r.bossKilled ? "yes" : (r.heroDied ? "no (the hero died)" : "no"),
                static_cast<unsigned long long>(r.frames));
    std::printf("loot: gold +%d, chests %d, equipment %d, potions %d, resources %d, quick heals %d\n", r.gold, r.chests,
                r.equipment, r.potions, r.resources, r.quickHeals);
    std::printf("frames: slowest frame %.1f ms, frames over 16.7 ms %d\n", r.slowestFrameMs, r.framesOverBudget);
    std::fflush(stdout);
  };
  player.onArenaFinished = [](const autoplay::AutoPlayer::ArenaReport& r) {
    std::printf("arena: waves cleared %d, retreated, record saved %d, frames %llu\n", r.wavesCleared, r.recordSaved,
                static_cast<unsigned long long>(r.frames));
    std::printf("frames: slowest frame %.1f ms, frames over 16.7 ms %d\n", r.slowestFrameMs, r.framesOverBudget);
    std::fflush(stdout);
  };
  const bool played = player.Run();
  if (allyRoad) std::printf("%s\n", allyRoad->Summary().c_str());
  if (!played) {
    std::printf("autoplay failed after %llu frames: %s\n", static_cast<unsigned long long>(game.frames()),
                player.failure().c_str());
    return 1;
  }
  if (rift && (craftingRoad.riftLevel() == 0 || !lastLevel.bossKilled)) {
    std::printf("autoplay failed: %s\n", craftingRoad.riftLevel() == 0 ? "no rift was opened" : "the rift's boss was not killed");
    return 1;
  }
  if (allyRoad) {
    // The class's level must be in the save on disk, not only in memory.
    const std::string key = std::string(game::AllyProgressionManager::LevelKeyPrefix) + ally;
    bool stored = false;
    for (const game::SaveData& item : game::VoziDAZ::LoadLocalData().items) stored = stored || item.Key == key;
    if (!stored) {
      std::printf("autoplay failed: the save on disk has no \"%s\"\n", key.c_str());
      return 1;
    }
    if (!allyRoad->unlocked()) {
      std::printf("autoplay failed: the run never earned the gold to unlock the %s\n", ally.c_str());
      return 1;
    }
  }
  {
    const std::string had = autoplay::Belongings::Read().Line();
    std::ofstream(game.folder() / kBelongingsFile) << had;
    game::VoziDAZ::WaitForWrites();  // the restarted game reads the save from disk
    if (RunRestart(argv[0], static_cast<uint32_t>(seed), game.folder()) != 0) {
      std::printf("autoplay failed: the restarted game does not hold what the run had\n");
      return 1;
    }
  }
  if (rift)
    std::printf("autoplay: a rift of level %d cleared after %ld expedition level%s, seed %ld, %llu frames\n",
                craftingRoad.riftLevel(), levels, levels == 1 ? "" : "s", seed, static_cast<unsigned long long>(game.frames()));
  else if (arena)
    std::printf("autoplay: %ld arena wave%s cleared after %ld expedition run%s, seed %ld, %llu frames, talent points "
                "spent %d\n",
                waves, waves == 1 ? "" : "s", prepare, prepare == 1 ? "" : "s", seed,
                static_cast<unsigned long long>(game.frames()), player.talentPointsSpent());
  else
    std::printf("autoplay: %ld expedition level%s cleared, seed %ld, %llu frames, talent points spent %d\n", levels,
                levels == 1 ? "" : "s", seed, static_cast<unsigned long long>(game.frames()), player.talentPointsSpent());
  return 0;
}
