/*
 * Builds the screen canvas in code: an optional travel button, then the settings button with its
 * window, then the toast. Each panel component sits on a holder that stays inactive until its
 * references are set, while the part it shows is a child of that holder. Clicks come back through
 * listeners that look up the AudioManager at click time, so the buttons also work without one.
 */
#include "game/content/SceneCanvas.hpp"

#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "game/art/UiKit.hpp"
#include "game/core/Managers/AudioManager.hpp"
#include "game/core/Managers/NotificationManager.hpp"
#include "game/core/UI/SettingsPanel.hpp"

namespace game {

using engine::RectTransform;
using engine::Vector2;

namespace {

// The opening button is a sibling of the holder, not a child, so it does not depend on the window
// being shown.
void BuildSettings(engine::World& world, engine::Transform* root) {
  engine::Button* open =
      UiKit::MakeButton(world, "SettingsButton", root, {1, 1}, {-16, -16}, {168, 56}, "Settings");

  RectTransform* holder = UiKit::Fill(world, "Settings", root);
  holder->gameObject().SetActive(false);  // wired before its creation step
  auto* panel = holder->gameObject().AddComponent<SettingsPanel>();

  RectTransform* window = UiKit::Fill(world, "SettingsWindow", &holder->transform());
  UiKit::Tint(*window, engine::Color(0.02f, 0.01f, 0.04f, 0.55f));  // dims and blocks the scene
  RectTransform* frame = UiKit::Place(world, "Frame", &window->transform(), {0.5f, 0.5f}, {0, -10}, {560, 330});
  UiKit::SkinImage(*frame, "UI/Panel");
  RectTransform* header = UiKit::Place(world, "Header", &frame->transform(), {0.5f, 1}, {0, 26}, {300, 60});
  UiKit::SkinImage(*header, "UI/PanelHeader");
  RectTransform* title = UiKit::Fill(world, "Title", &header->transform());
  title->SetOffsetMin({0, 4});
  UiKit::Label(*title, "Settings", 28);

  // One setting per call: the label hangs on the frame's left edge and the slider on its right
  // edge, both at height y. Insets and widths use 48 + 140 + 300 + 48 = 536 of the frame's 560
  // units, so widening either part soon makes them collide. Capturing by reference is fine as the
  // lambda is only called inside this function.
  auto row = [&](const char* name, const char* text, float y) {
    RectTransform* label = UiKit::Place(world, std::string(name) + "Label", &frame->transform(), {0, 0.5f}, {48, y},
                                        {140, 36});
    UiKit::Label(*label, text, 24, engine::TextAnchor::MiddleLeft);
    return UiKit::MakeSlider(world, std::string(name) + "Slider", &frame->transform(), {1, 0.5f}, {-48, y}, {300, 24},
                             true);
  };
  panel->soundSlider = row("Sound", "Sound", 36);
  panel->musicSlider = row("Music", "Music", -44);

  RectTransform* close = UiKit::Place(world, "Close", &frame->transform(), {1, 1}, {-6, -6}, {48, 48});
  UiKit::SkinImage(*close, "UI/ButtonClose");
  panel->closeButton = close->gameObject().AddComponent<engine::Button>();
  // The component gets the window, not its own holder, as the object to show and hide, so the
  // holder can stay active while the window is closed.
  panel->panel = &window->gameObject();
  holder->gameObject().SetActive(true);

  // The listener keeps a Ref and tests it on each click, so a click after the panel is gone does
  // nothing.
  engine::Ref<SettingsPanel> ref = panel;
  open->onClick.AddListener([ref] {
    if (!ref) return;
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayUIOpenSound();
    ref->OpenPanel();
  });
}

void BuildToast(engine::World& world, engine::Transform* root) {
  RectTransform* holder = UiKit::Fill(world, "Toast", root);
  holder->gameObject().SetActive(false);
  auto* toast = holder->gameObject().AddComponent<NotificationManager>();
  RectTransform* box = UiKit::Place(world, "ToastPanel", &holder->transform(), {0.5f, 1}, {0, -92}, {720, 60});
  UiKit::SkinImage(*box, "UI/Tooltip");
  // The box must not catch the pointer, or it would block the controls beneath it while a message
  // shows.
  box->gameObject().GetComponent<engine::Image>()->raycastTarget = false;
  RectTransform* text = UiKit::Fill(world, "ToastText", &box->transform());
  text->Stretch({16, 0}, {16, 0});
  toast->notificationText = UiKit::Label(*text, "", 24);
  toast->notificationPanel = &box->gameObject();
  holder->gameObject().SetActive(true);
}

}  // namespace

engine::Canvas* SceneCanvas::Build(engine::World& world, const Options& options) {
  engine::Canvas* canvas = UiKit::MakeCanvas(world, "Canvas", kSortingOrder);
  engine::Transform* root = &canvas->transform();
  if (!options.travelLabel.empty()) {
    engine::Button* travel = UiKit::MakeButton(world, "TravelButton", root, Vector2{0.5f, 0}, Vector2{0, 24}, {280, 64},
                                               options.travelLabel, "Primary");
    // Copied because options is only a reference and the click comes long after Build has
    // returned. An empty callback is checked for below, since calling it would throw; the click
    // sound still plays.
    std::function<void()> onTravel = options.onTravel;
    travel->onClick.AddListener([onTravel] {
      if (AudioManager* audio = AudioManager::Instance()) audio->PlayClickSound();
      if (onTravel) onTravel();
    });
  }
  BuildSettings(world, root);
  BuildToast(world, root);  // last: a message shows over an open window
  return canvas;
}

}  // namespace game
