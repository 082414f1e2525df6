#pragma once
// Builds the battle HUD in code from the generated UI skin: level badge and experience bar (top
// left) with the talent badge, the level's clear progress (top centre), the level-up toast, the
// pickup button (bottom right) and the movement stick (bottom left). The HUD survives scene loads,
// so the first scene that asks for it builds it and later requests get the same one.
#include <string>

namespace engine {
class World;
}

namespace game {

class CanvasScript;

class HudLayout {
 public:
  // Resource path of the HUD template (Templates) for scene builders.
  static constexpr const char* TemplatePath = "Prefabs/UI/BattleHUD";
  // Name of the HUD's root object. Not "Canvas": that name belongs to each scene's own canvas,
  // which holds the world-anchored health bars and goes with its scene.
  static constexpr const char* RootName = "HUDCanvas";
  // Drawn above the scene canvases.
  static constexpr int SortingOrder = 10;

  // The live HUD, built now when there is none.
  static CanvasScript* Build(engine::World& world);
  // Registers TemplatePath; the template answers the live HUD's object when one exists.
  static void RegisterTemplates();
};

}  // namespace game
