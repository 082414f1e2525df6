// Every benchmark program starts as the game does: the game's layer and product names are
// registered before anything looks them up, so the worlds measured see the hero, the enemies and
// the obstacles on their layers (without them every layer query comes back empty and a frame
// measures idle characters).
#include <benchmark/benchmark.h>

#include "game/content/GameInfo.hpp"

int main(int argc, char** argv) {
  game::RegisterGameNames();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
