// tool_ui <outDir> <assetsDir>: draws the UI skin, map markers and loading pictures and writes
// them with a manifest and contact sheets (see docs/assets-ui.md).
#include <cstdio>

#include "tools/common/WorldAssetBook.hpp"
#include "tools/ui/Skin.hpp"

using tools::world::AssetInfo;
using tools::world::WorldAssetBook;

// Exits with 0 when the book was written, 1 when Write reports failure and 2 when no output
// directory was given.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: tool_ui <outDir> [assetsDir]\n");
    return 2;
  }
  WorldAssetBook book("ui");
  auto add = [&](const ui::SkinPiece& p) {
    AssetInfo info;
    info.nineSlice = p.nineSlice;
    info.border = p.border;
    book.Add(p.name, p.image, info);
  };
  for (auto& p : ui::Widgets()) add(p);
  for (auto& p : ui::MapPieces()) add(p);
  auto screens = ui::LoadingScreens();
  for (size_t i = 0; i < screens.size(); ++i) {
    // Screens are numbered from 0 in the order LoadingScreens returns them, and the manifest list
    // keeps that order.
    std::string name = "UI/Loading/Screen" + std::to_string(i);
    book.Add(name, screens[i]);
    book.Meta()["loadingSprites"].push_back(name);
  }
  // These names must match the ones MapPieces gives its pieces; nothing here compares them.
  book.Meta()["mapMarkers"] = {{"player", "UI/Map/Hero"}, {"enemy", "UI/Map/Enemy"}, {"ally", "UI/Map/Ally"},
                               {"boss", "UI/Map/Boss"}, {"chest", "UI/Map/Chest"}, {"portal", "UI/Map/Portal"}};
  // The three golds repeat constants in Skin.cpp, and panel is the fill colour of UI/Panel.
  book.Meta()["palette"] = {{"gold", "#d8a848"}, {"goldLight", "#f8e0a0"}, {"goldDark", "#8a5a28"}, {"ink", "#140c1c"},
                            {"panel", "#24213a"}, {"text", "#f4ecd8"}, {"textDim", "#a8a4c0"}};
  return book.Write(argv[1], 3) ? 0 : 1;
}
