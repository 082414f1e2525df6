#pragma once
// Effect pictures: projectiles, explosions, auras, status marks and pickups, mostly as frame strips.
#include <string>
#include <vector>

#include "tools/common/Image.hpp"

namespace fx {

using tools::Image;
using tools::Rgba;

struct Effect {
  std::string name;            // resource name, e.g. "Effects/ExplosionEffect"
  std::vector<Image> frames;   // equal sizes; one frame for a still
  float fps = 12;
  bool loop = true;
  float pivotX = 0.5f, pivotY = 0.5f;
  std::string note;            // what the frames are, for the manifest
};

std::vector<Effect> Projectiles();
std::vector<Effect> Explosions();
std::vector<Effect> Magic();      // frost, roots, poison, auras, shields, whirlwind, fire wall, spikes, lightning
std::vector<Effect> Devices();    // trap and ballista
std::vector<Effect> Markers();    // level-up, hit sparks, target lock, buffs, stun stars, dash, pickups, glows

}  // namespace fx
