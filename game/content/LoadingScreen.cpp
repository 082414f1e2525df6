/*
 * Builds the loading screen under the game manager and hands the manager the pieces it drives: the
 * pictures, the image, the text, the progress bar and the canvas. A separate step ties the
 * loader's status messages to the small line at the bottom, which it finds by object name. Build
 * has to come first, because that step does nothing while the manager has no canvas.
 */
#include "game/content/LoadingScreen.hpp"

#include "engine/core/World.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiSkin.hpp"
#include "game/art/UiKit.hpp"
#include "game/core/GPSLoader/VoziDAZLoader.hpp"
#include "game/core/GameManager.hpp"

namespace game {

using engine::RectTransform;

void LoadingScreen::Build(engine::World& world, GameManager& manager) {
  // Parented to the manager, so the screen belongs to it and not to a single scene's objects.
  engine::Canvas* canvas = UiKit::MakeCanvas(world, "LoadingScreenCanvas", kSortingOrder, &manager.transform());
  engine::Transform* root = &canvas->transform();

  // Behind the picture, for screens wider than it.
  RectTransform* back = UiKit::Fill(world, "Backdrop", root);
  UiKit::Tint(*back, UiKit::Palette("ink", engine::Color(0.08f, 0.05f, 0.11f)));

  // The 480 x 270 pictures at three screen pixels each: crisp, and a little wider than the screen.
  RectTransform* picture = UiKit::Place(world, "Picture", root, {0.5f, 0.5f}, {}, {1440, 810});
  auto* image = picture->gameObject().AddComponent<engine::Image>();
  // Only pictures the skin really has are listed, so the list may end up shorter or empty.
  for (const char* name : {"UI/Loading/Screen0", "UI/Loading/Screen1", "UI/Loading/Screen2"})
    if (engine::UiSkin::Has(name)) manager.loadingSprites.push_back(engine::UiSkin::Get(name));
  // front() on an empty vector is undefined, hence the test; with no pictures the image keeps no
  // sprite.
  if (!manager.loadingSprites.empty()) image->sprite = manager.loadingSprites.front();
  manager.loadingImage = image;

  // Made after the picture and before the texts and bar, since later siblings draw on top. It
  // darkens the picture behind them.
  RectTransform* strip = UiKit::Place(world, "Strip", root, {0.5f, 0}, {0, 0}, {1280, 132});
  UiKit::Tint(*strip, engine::Color(0.05f, 0.03f, 0.08f, 0.72f));

  RectTransform* text = UiKit::Place(world, "LoadingText", root, {0.5f, 0}, {0, 78}, {800, 40});
  manager.loadingText = UiKit::Label(*text, "Loading...", 32, engine::TextAnchor::MiddleCenter,
                                     UiKit::Palette("goldLight", engine::Color(0.97f, 0.88f, 0.63f)));

  engine::Slider* bar =
      UiKit::MakeSlider(world, "LoadingBar", root, {0.5f, 0}, {0, 44}, {720, 24}, false, "UI/BarFillProgress");
  // Sets the starting value without telling listeners, as no progress has happened yet.
  bar->SetValueWithoutNotify(0);
  manager.loadingSlider = bar;

  // ShowLoaderStatus searches for this exact name, so rename it in both places.
  RectTransform* status = UiKit::Place(world, "LoaderStatus", root, {0.5f, 0}, {0, 12}, {900, 24});
  UiKit::Label(*status, "", 16, engine::TextAnchor::MiddleCenter,
               UiKit::Palette("textDim", engine::Color(0.66f, 0.64f, 0.75f)));

  manager.loadingScreenCanvas = &canvas->gameObject();
  canvas->gameObject().SetActive(false);  // the manager's creation step shows it
}

void LoadingScreen::ShowLoaderStatus(GameManager& manager, VoziDAZLoader& loader) {
  if (!manager.loadingScreenCanvas) return;
  engine::Transform* status = manager.loadingScreenCanvas->transform().Find("LoaderStatus");
  engine::Ref<engine::Text> text = status ? status->gameObject().GetComponent<engine::Text>() : nullptr;
  if (!text) return;
  // Copies the current message first, because the listener below only hears later changes.
  text->text = loader.statusText;
  // The listener stays with the loader and may outlast the text, so it holds a Ref and tests it
  // before each write.
  loader.onStatusText.Add([text](const std::string& s) {
    if (text) text->text = s;
  });
}

}  // namespace game
