/*
 * Creates the tinted full-screen panel with its framed text and two buttons, and gives them to a
 * DeathScreenUI on the canvas root. If an instance is already live it is returned before anything
 * is created.
 */
#include "game/world/UI/DeathScreenWindow.hpp"

#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/art/UiKit.hpp"
#include "game/world/UI/DeathScreenUI.hpp"

namespace game {

using engine::RectTransform;

DeathScreenUI* DeathScreenWindow::Build(engine::World& world) {
  if (DeathScreenUI* live = DeathScreenUI::Instance()) return live;
  engine::Canvas* canvas = UiKit::MakeCanvas(world, "DeathScreenCanvas", SortingOrder);
  engine::GameObject& root = canvas->gameObject();
  root.SetActive(false);
  auto* screen = root.AddComponent<DeathScreenUI>();

  RectTransform* panel = UiKit::Fill(world, "DeathPanel", &root.transform());
  UiKit::Tint(*panel, engine::Color(0.08f, 0.0f, 0.02f, 0.65f));
  RectTransform* frame = UiKit::Place(world, "Frame", &panel->transform(), {0.5f, 0.5f}, {0, 0}, {700, 340});
  UiKit::SkinImage(*frame, "UI/PanelDark");
  RectTransform* text = UiKit::Place(world, "DeathText", &frame->transform(), {0.5f, 1}, {0, -30}, {640, 190});
  screen->deathText = UiKit::Label(*text, "", 28, engine::TextAnchor::UpperCenter);
  // Both buttons take the same spot, because ShowDeathScreen shows one and hides the other. This
  // one gets its listener in DeathScreenUI::Start; the close button is wired below.
  screen->returnToHubButton = UiKit::MakeButton(world, "ReturnToHubButton", &frame->transform(), {0.5f, 0}, {0, 28},
                                                {320, 72}, "Return to Hub", "Primary");
  engine::Button* close =
      UiKit::MakeButton(world, "ClosePanelButton", &frame->transform(), {0.5f, 0}, {0, 28}, {320, 72}, "Close");
  screen->buttonClosePanel = close;
  engine::Ref<DeathScreenUI> ref(screen);
  close->onClick.AddListener([ref] {
    if (DeathScreenUI* s = ref.Get()) s->HideDeathScreen();
  });
  // Must be set before the root goes on: Awake reads it to find or add the canvas group and to
  // hide the panel.
  screen->deathPanel = &panel->gameObject();

  root.SetActive(true);
  return screen;
}

}  // namespace game
