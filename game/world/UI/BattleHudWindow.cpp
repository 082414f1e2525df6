#include "game/world/UI/BattleHudWindow.hpp"

#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/art/UiKit.hpp"
#include "game/world/UI/ArenaUIManager.hpp"

namespace game {

using engine::RectTransform;

ArenaUIManager* BattleHudWindow::Build(engine::World& world) {
  engine::Canvas* canvas = UiKit::MakeCanvas(world, "BattleHudCanvas", SortingOrder);
  engine::GameObject& root = canvas->gameObject();
  root.SetActive(false);
  auto* hud = root.AddComponent<ArenaUIManager>();
  engine::Transform* top = &root.transform();

  RectTransform* status = UiKit::Place(world, "StatusText", top, {0.5f, 0.5f}, {0, 150}, {1000, 90});
  hud->statusText = UiKit::Label(*status, "", 44, engine::TextAnchor::MiddleCenter,
                                 UiKit::Palette("gold", engine::Color(1, 0.85f, 0.35f)));

  engine::Button* exit = UiKit::MakeButton(world, "ExitButton", top, {0.5f, 0.5f}, {0, -120}, {320, 76},
                                           "Return to Hub", "Primary");
  hud->exitButton = &exit->gameObject();
  engine::Ref<ArenaUIManager> ref(hud);
  exit->onClick.AddListener([ref] {
    if (ArenaUIManager* h = ref.Get()) h->ExitArena();
  });

  RectTransform* panel = UiKit::Place(world, "ArenaPanel", top, {0, 1}, {16, -90}, {280, 190});
  UiKit::SkinImage(*panel, "UI/PanelDark");
  hud->arenaUIPanel = &panel->gameObject();
  RectTransform* wave = UiKit::Place(world, "WaveText", &panel->transform(), {0.5f, 1}, {0, -14}, {250, 36});
  hud->waveText = UiKit::Label(*wave, "Wave: 0", 28);
  RectTransform* enemies = UiKit::Place(world, "EnemiesText", &panel->transform(), {0.5f, 1}, {0, -54}, {250, 60});
  hud->enemiesText = UiKit::Label(*enemies, "", 24);
  engine::Button* retreat = UiKit::MakeButton(world, "RetreatButton", &panel->transform(), {0.5f, 0}, {0, 12},
                                              {220, 56}, "Retreat", "Danger");
  hud->retreatButton = &retreat->gameObject();
  retreat->onClick.AddListener([ref] {
    if (ArenaUIManager* h = ref.Get()) h->RetreatButtonPressed();
  });

  root.SetActive(true);
  return hud;
}

}  // namespace game
