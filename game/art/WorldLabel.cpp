/*
 * Keeps a text object on the screen canvas in step with a world object. Start creates it,
 * LateUpdate moves it, and enabling, disabling or destroying this component is passed on to it.
 * shown_ links the two and may be empty, so each use checks it.
 */
#include "game/art/WorldLabel.hpp"

#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/art/UiKit.hpp"

namespace game {

using namespace engine;

void WorldLabel::SetText(const std::string& value) {
  // The field is kept as well, so a text set before Start is the one the label is created with.
  text = value;
  if (Text* t = shown_.Get()) t->text = value;
}

void WorldLabel::SetColor(Color value) {
  color = value;
  if (Text* t = shown_.Get()) t->color = value;
}

void WorldLabel::Start() {
  GameObject* canvasObject = world().Find("Canvas");
  auto* canvas = canvasObject ? canvasObject->GetComponent<Canvas>() : nullptr;
  if (!canvas) return;
  RectTransform* rect = UiKit::Place(world(), "Label_" + gameObject().name, &canvas->transform(), {0.5f, 0.5f},
                                     {0, 0}, {320, fontSize * 1.6f});
  Text* label = UiKit::Label(*rect, text, fontSize, TextAnchor::MiddleCenter, color);
  label->raycastTarget = false;
  shown_ = label;
  Place();
}

void WorldLabel::Place() {
  Text* label = shown_.Get();
  Camera* camera = Camera::main();
  if (!label || !camera) return;
  const Vector3 screen = camera->WorldToScreenPoint(transform().position());
  RectTransform::Of(label->gameObject()).SetScreenPosition({screen.x, screen.y});
}

// Runs after the frame's Update calls, so the label follows movement made in them without lagging
// a frame.
void WorldLabel::LateUpdate() { Place(); }

void WorldLabel::OnEnable() {
  // Does nothing on the first enable, when Start has not made the label yet.
  if (Text* label = shown_.Get()) label->gameObject().SetActive(true);
}

void WorldLabel::OnDisable() {
  if (Text* label = shown_.Get()) label->gameObject().SetActive(false);
}

void WorldLabel::OnDestroy() {
  // The canvas may be going with the same scene unload: a timed destroy holds a handle.
  if (Text* label = shown_.Get(); label && !label->gameObject().IsDestroyed()) {
    // Hidden at once, because the timed destroy below only takes effect later.
    label->gameObject().SetActive(false);
    world().Destroy(&label->gameObject(), 1e-4f);
  }
}

}  // namespace game
