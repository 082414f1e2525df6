#pragma once
// The arena's process-wide best-wave record. The arena itself comes with the levels subsystem.
#include "engine/core/GameObject.hpp"
#include "game/core/GPSLoader/VoziDAZ.hpp"

namespace game {

class ArenaManager : public engine::Component {
 public:
  static constexpr const char* HighestWaveKey = "ArenaHighestWave";
  static inline int highestWaveRecord = 0;

  // The wave being fought (0 before the first); the battle HUD and the death panel read it.
  int currentWave = 0;
  // The arena's retreat; the HUD's retreat control calls it.
  virtual void InitiateRetreat() {}

  static void LoadHighestWaveRecord() { highestWaveRecord = VoziDAZ::GetInt(HighestWaveKey, 0); }
  static void Reset() { highestWaveRecord = 0; }

  // The hero died in the arena: the run ends.
  virtual void SetGameOver() {}
};

}  // namespace game
