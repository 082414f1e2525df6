#include "game/items/Items/ResourceNameLabel.hpp"

#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/art/UiKit.hpp"

namespace game {

void ResourceNameLabel::LateUpdate() {
  engine::Camera* camera = engine::Camera::main();
  if (!camera || text.empty()) return;
  if (!label_) {
    engine::GameObject* canvas = world().Find("Canvas");
    if (!canvas) return;
    engine::RectTransform* rect =
        UiKit::Place(world(), "ResourceLabel", &canvas->transform(), {0.5f, 0.5f}, {0, 0}, {200, 24});
    UiKit::Label(*rect, text, 16, engine::TextAnchor::MiddleCenter, color);
    label_ = &rect->gameObject();
  }
  engine::Vector3 screen = camera->WorldToScreenPoint(transform().position());
  engine::RectTransform::Of(*label_).SetScreenPosition({screen.x, screen.y});
}

void ResourceNameLabel::OnDestroy() {
  // The canvas may be going with the scene at the same time; a timed destroy copes with both.
  if (engine::GameObject* label = label_.Get()) world().Destroy(label, 0.0001f);
}

}  // namespace game
