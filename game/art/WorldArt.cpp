/*
 * Serves world pictures by name, passing each query to a single ArtManifest that the static
 * methods share.
 */
#include "game/art/WorldArt.hpp"

#include "game/art/ArtManifest.hpp"

namespace game {

namespace {
ArtManifest& M() {
  // Created when a picture is first asked about; Reset works on this instance, so references to it
  // stay valid.
  static ArtManifest manifest("tiles", "WorldArt");
  return manifest;
}
}  // namespace

engine::SpritePtr WorldArt::Get(std::string_view name, int frame) { return M().Get(name, frame); }
int WorldArt::FrameCount(std::string_view name) { return M().FrameCount(name); }
float WorldArt::FramesPerSecond(std::string_view name) { return M().FramesPerSecond(name); }
bool WorldArt::Loops(std::string_view name) { return M().Loops(name); }
bool WorldArt::Has(std::string_view name) { return M().Has(name); }
void WorldArt::Reset() { M().Reset(); }

}  // namespace game
