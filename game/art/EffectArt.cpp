/*
 * Answers effect picture queries by forwarding them to one ArtManifest shared by all the static
 * methods. PictureOf needs no manifest: it only cuts a template path down to the name the other
 * methods take.
 */
#include "game/art/EffectArt.hpp"

#include "engine/core/Log.hpp"
#include "game/art/ArtManifest.hpp"

namespace game {

namespace {
ArtManifest& M() {
  // Built on the first call and kept for the rest of the run; Reset acts on this same object and
  // does not replace it.
  static ArtManifest manifest("effects", "EffectArt");
  return manifest;
}
}  // namespace

engine::SpritePtr EffectArt::Get(std::string_view name, int frame) { return M().Get(name, frame); }
int EffectArt::FrameCount(std::string_view name) { return M().FrameCount(name); }
float EffectArt::FramesPerSecond(std::string_view name) { return M().FramesPerSecond(name); }
bool EffectArt::Loops(std::string_view name) { return M().Loops(name); }
bool EffectArt::Has(std::string_view name) { return M().Has(name); }
void EffectArt::Reset() { M().Reset(); }

std::string EffectArt::PictureOf(std::string_view templatePath) {
  const size_t at = templatePath.find("Effects/");
  if (at == std::string_view::npos) {
    engine::Log::Warning("EffectArt: the template path \"" + std::string(templatePath) + "\" names no effect picture");
    return std::string(templatePath);
  }
  return std::string(templatePath.substr(at));
}

}  // namespace game
