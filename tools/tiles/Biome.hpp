#pragma once
// Biome looks: one style per biome and the pictures drawn from it.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/common/Image.hpp"
#include "tools/common/WorldDraw.hpp"

namespace tiles {

using tools::Image;
using tools::Rgba;
using tools::world::Ramp;

enum class GroundKind { Grass, Sand, Snow, Stone };
enum class FaceKind { Rock, Strata, Ice, Brick };
enum class BorderKind { DeepWater, Dunes, IceWater, Chasm };
enum class TreeKind { Oak, Pine, Autumn, Palm, DeadTree, Saguaro, SnowPine, SnowPineTall, FrozenTree,
                      RedMushroom, BlueMushroom, CrystalCluster };
enum class BushKind { Leafy, Berry, Fern, DryShrub, SmallCactus, Tumbleweed, SnowyBush, FrostShrub, IceShards,
                      GlowCaps, MossClump, Crystals };

struct BiomeStyle {
  std::string name;  // also the folder: Tiles/<name>/...
  uint32_t seed = 0;
  GroundKind ground = GroundKind::Grass;
  FaceKind face = FaceKind::Rock;
  BorderKind border = BorderKind::DeepWater;
  Ramp groundRamp, detailRamp, flowerRamps[3];
  Ramp wallTop, wallFace, topDetail;
  Ramp water, shore, borderRamp;
  Ramp rock, wood;
  std::vector<TreeKind> trees;
  std::vector<BushKind> bushes;
};

const std::vector<BiomeStyle>& Biomes();

constexpr int kGroundVariants = 6;

Image Ground(const BiomeStyle& b, int variant);
Image Wall(const BiomeStyle& b, int mask);
Image Water(const BiomeStyle& b, int mask);
Image Border(const BiomeStyle& b);
Image Rock(const BiomeStyle& b, int variant);
Image Log(const BiomeStyle& b);
Image Stump(const BiomeStyle& b);
Image Flower(const BiomeStyle& b, int variant);
Image GrassTuft(const BiomeStyle& b, int variant);
Image Bones(const BiomeStyle& b);
Image Pebbles(const BiomeStyle& b);
Image Tree(TreeKind kind, uint32_t seed);  // 32x32: two cells wide, two tall
Image Bush(BushKind kind, uint32_t seed);  // 16x16

// Shared by the hub: tile-periodic noise in [0, 1) (the lattice wraps every 16 pixels).
float TileNoise(int x, int y, int cell, uint32_t seed);
// Soft oval shadow on the ground under a sprite.
void GroundShadow(Image& img, float cx, float cy, float rx, float ry);

}  // namespace tiles
