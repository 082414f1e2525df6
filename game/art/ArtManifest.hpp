#pragma once
// One generated picture family's manifest ("<family>/manifest.json" with an "images" object):
// sprites by resource name with the pivot, frame strip and frame rate the generator wrote. A
// missing manifest or name is logged once and answered with the texture cache's placeholder, so a
// scene or template still builds.
#include <map>
#include <string>
#include <string_view>

#include "engine/core/DataAssets.hpp"
#include "engine/render/Sprite.hpp"

namespace game {

class ArtManifest {
 public:
  // `family` is the generated folder ("tiles", "effects"); `owner` names it in log lines.
  ArtManifest(std::string family, std::string owner) : family_(std::move(family)), owner_(std::move(owner)) {}

  engine::SpritePtr Get(std::string_view name, int frame = 0);
  int FrameCount(std::string_view name);
  float FramesPerSecond(std::string_view name);
  bool Loops(std::string_view name);
  bool Has(std::string_view name) { return Entry(name, false) != nullptr; }
  void Reset();

 private:
  const engine::Json* Entry(std::string_view name, bool logMissing = true);

  std::string family_, owner_;
  bool loaded_ = false;
  engine::Json images_ = engine::Json::object();
  std::map<std::string, engine::SpritePtr, std::less<>> sprites_;
  std::map<std::string, bool, std::less<>> missingLogged_;
};

}  // namespace game
