/*
 * Finds the object's rect transform on first use and looks again once it is gone or being
 * destroyed.
 */
#include "engine/ui/UiBehaviour.hpp"

#include "engine/ui/RectTransform.hpp"

namespace engine {

RectTransform& UiBehaviour::rectTransform() const {
  if (RectTransform* r = rect_.Get(); r && !r->destroyRequested()) return *r;
  RectTransform& found = RectTransform::Of(gameObject());
  rect_ = &found;
  return found;
}

}  // namespace engine
