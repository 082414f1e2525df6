// tool_effects <outDir> <assetsDir>: draws the effect sprites and frame strips and writes them
// with a manifest and contact sheets (see docs/assets-effects.md).
#include <cstdio>

#include "tools/common/WorldAssetBook.hpp"
#include "tools/effects/Fx.hpp"

using tools::world::AssetInfo;
using tools::world::WorldAssetBook;

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: tool_effects <outDir> [assetsDir]\n");
    return 2;
  }
  WorldAssetBook book("effects");
  for (auto* list : {&fx::Projectiles, &fx::Explosions, &fx::Magic, &fx::Devices, &fx::Markers})
    for (auto& e : (*list)()) {
      AssetInfo info;
      info.pivotX = e.pivotX;
      info.pivotY = e.pivotY;
      if (!e.note.empty()) info.extra["note"] = e.note;
      if (e.frames.size() == 1) book.Add(e.name, e.frames[0], info);
      else book.AddStrip(e.name, e.frames, e.fps, e.loop, info);
    }
  // The animation clips the turret and trap templates expect.
  book.Meta()["clips"]["Effects/Ballista"] = {{"idle", {0}}, {"play", {0, 1, 2, 3, 4, 5}}, {"events", {{"FireProjectile", 2}}}};
  book.Meta()["clips"]["Effects/Trap"] = {{"placed", {0}}, {"armed", {1}}, {"spring", {2, 3}}, {"events", {{"Trap", 2}}}};
  return book.Write(argv[1], 3) ? 0 : 1;
}
