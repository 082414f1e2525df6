#pragma once
// The hub town: its ground (grass, paths, cobbles, a pond), building fronts, the portal and props;
// and the chests shared by every level.
#include <string>
#include <vector>

#include "tools/common/Image.hpp"
#include "tools/tiles/Biome.hpp"

namespace tiles {

const BiomeStyle& HubStyle();

Image HubPath(int mask);
Image Cobble(int variant);

struct BuildingFront {
  std::string name;  // Tavern, Forge, Shop, Barracks, Alchemist, TalentShrine
  Image image;       // the front seen from the street; width 3-6 cells
};
std::vector<BuildingFront> Buildings();

std::vector<Image> PortalFrames();  // 48x48 each

Image Prop(const std::string& name);  // Fence_H, Fence_V, Fence_Post, Lamp, Barrel, Crate, Well, Signpost, Bench, Flowerbed, HayBale
const std::vector<std::string>& PropNames();

enum class ChestLook { Wood, Iron, Gold };
Image Chest(ChestLook look, bool open);

}  // namespace tiles
