#pragma once
// autoplay --mode quests: the side-quest road of a player whose tutorial is done (or played first). In the hub it
// walks to the Tavern's keeper, presses E and accepts the offers, plays expedition levels until
// one of them is complete, hands it in with "Сдать", then starts the game again on the same user
// folder and checks what survived.
#include <cstdint>
#include <filesystem>

#include "tools/autoplay/TutorialRoad.hpp"

namespace autoplay {

class QuestRoad {
 public:
  // The whole road; with `restart` only the second start's check. Exit status as the runner's.
  static int Main(uint32_t seed, const std::filesystem::path& userDir, bool restart, bool verbose, const char* self,
                  TutorialRoad::Choice tutorial);
};

}  // namespace autoplay
