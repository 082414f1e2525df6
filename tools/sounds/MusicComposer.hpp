#pragma once
// Chiptune music loops: a square lead, a square arpeggio or triangle pad, a triangle bass and
// noise drums, composed from seeded motifs over fixed chord progressions. Every note ends inside
// the loop, so a track starts and ends on silence and joins itself without a click.
#include <string>
#include <vector>

#include "tools/sounds/Clip.hpp"

namespace tools::sounds {

struct MusicTrack {
  std::string name;      // file stem under music/
  std::string playlist;  // "hubMusicTracks" or "battleMusicTracks"
  Clip clip;
  float bpm = 120.0f;
  int bars = 16;
};

class MusicComposer {
 public:
  explicit MusicComposer(int sampleRate);

  std::vector<MusicTrack> ComposeAll() const;

 private:
  int rate_;
};

}  // namespace tools::sounds
