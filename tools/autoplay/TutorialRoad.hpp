#pragma once
// The runner and the tutorial. `--tutorial skip` (the default of every other mode) writes, through
// the game's own save, what a player who finished the tutorial has: the tutorial marked complete
// with every feature it opens unlocked, its quests handed in with their rewards, the daily and the
// keepers' side quests granted. `--mode tutorial` (and `--tutorial play` before another mode) plays
// the tutorial from a fresh save as a player would: it reads the message window, the pointer, the
// bubble, the spotlight and the fireflies, presses what they mark and fights where the steps ask.
#include <cstdint>
#include <filesystem>
#include <string>

namespace autoplay {

class HeadlessGame;

class TutorialRoad {
 public:
  // Game seconds a step may take before the road gives up on it.
  static constexpr float kStepSeconds = 600;
  // Game seconds the hero may stand frozen with no window shown.
  static constexpr float kFrozenSeconds = 20;

  enum class Choice { Play, Skip };
  // Parses "play" or "skip".
  static bool ParseChoice(const std::string& text, Choice& out);
  // Before another mode's road: plays the tutorial or writes the finished one, and says which.
  static bool Prepare(HeadlessGame& game, Choice choice, bool verbose, std::string& why);

  // Waits for the hub of a started game and writes the finished tutorial; false (with `why`) when
  // the game never got there or refused the save.
  static bool WriteFinished(HeadlessGame& game, std::string& why);

  // Plays the tutorial to its end in a started game, printing each step as it completes; false
  // (with `why`) when a step does not complete in time or the hero is frozen with no window shown.
  // `stopAfterCheckpoint` ends the play right after the first checkpoint completed past the battle
  // (the road restarts there); its id is written to `stoppedAfter`.
  static bool Play(HeadlessGame& game, bool verbose, std::string& why, bool stopAfterCheckpoint = false,
                   std::string* stoppedAfter = nullptr);

  // autoplay --mode tutorial: the whole road with a restart after a checkpoint. Exit status as the runner's.
  static int Main(uint32_t seed, const std::filesystem::path& userDir, bool restart, bool verbose, const char* self);
};

}  // namespace autoplay
