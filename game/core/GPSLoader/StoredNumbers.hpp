#pragma once
// The ranges the game can hold for the numbers kept in the save record. A record from disk or the
// cloud may hold anything (edited, damaged, written by an older build): amounts and levels are
// brought into range when a record is loaded, and every addition to them saturates.
#include <span>
#include <string>
#include <string_view>

#include "game/core/GPSLoader/DataState.hpp"

namespace game {

class StoredNumbers {
 public:
  // Gold, arena tickets and talent points: far above anything earned in play, far below int's end.
  static constexpr int kMaxAmount = 2'000'000'000;
  // The hero's level and the furthest expedition level: the game has no last level, so a cap.
  static constexpr int kMaxLevel = 999;
  // About 31 years of play.
  static constexpr float kMaxPlayTimeSeconds = 1e9f;

  struct Rule {
    const char* key;
    int min, max;
    bool whole = true;  // false: a fraction in range is kept as it stands
  };
  static std::span<const Rule> Rules();

  // value + amount, held inside lo..hi (no overflow on the way).
  static int AddSaturated(int value, int amount, int lo, int hi);

  static bool PlayTimeInRange(float seconds) { return seconds >= 0 && seconds <= kMaxPlayTimeSeconds; }

  // Brings each listed number of the record (and its play time) into range, one log line for
  // each value changed, naming `source`. Returns how many changed.
  static int Clamp(DataState& record, std::string_view source);
};

}  // namespace game
