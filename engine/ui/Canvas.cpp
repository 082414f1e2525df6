/*
 * Finds the root canvas by climbing the parents and computes the scale there, so nested canvases
 * share the root's value.
 */
#include "engine/ui/Canvas.hpp"

#include <cmath>

#include "engine/render/Screen.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiRoles.hpp"

namespace engine {

void Canvas::Awake() { rectTransform(); }

bool Canvas::isRootCanvas() const {
  for (Transform* t = transform().parent(); t; t = t->parent())
    if (UiRoles::First<Canvas>(t->gameObject(), UiRoles::kCanvas)) return false;
  return true;
}

Canvas* Canvas::rootCanvas() const {
  // Each canvas met higher up replaces the last, so the topmost wins; with none above, the result
  // is this canvas.
  Canvas* found = const_cast<Canvas*>(this);
  for (Transform* t = transform().parent(); t; t = t->parent())
    if (auto* c = UiRoles::First<Canvas>(t->gameObject(), UiRoles::kCanvas)) found = c;
  return found;
}

float Canvas::scaleFactor() const {
  if (!isRootCanvas()) return rootCanvas()->scaleFactor();
  float s = constantScaleFactor;
  if (scaleMode == ScaleMode::ScaleWithScreenSize && referenceResolution.x > 0 && referenceResolution.y > 0) {
    float w = std::log2(static_cast<float>(Screen::width()) / referenceResolution.x);
    float h = std::log2(static_cast<float>(Screen::height()) / referenceResolution.y);
    // A 2560x720 screen against 1280x720 gives w = 1 and h = 0; a match of 0.5 yields 2^0.5, about
    // 1.41.
    s = std::exp2(w + (h - w) * std::clamp(matchWidthOrHeight, 0.0f, 1.0f));
  }
  // The small bias keeps a rounding result like 1.99999 from dropping to 1.
  if (integerScale) s = std::max(1.0f, std::floor(s + 1e-4f));
  return s > 0 ? s : 1;
}

}  // namespace engine
