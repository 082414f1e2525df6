/*
 * Works out a component's role bits by casting it to each UI class in turn. The bits combine: a
 * class that is both a Graphic and an ILayoutElement gets 16 | 64 = 80.
 */
#include "engine/ui/UiRoles.hpp"

#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/ILayoutController.hpp"
#include "engine/ui/ILayoutElement.hpp"
#include "engine/ui/Mask.hpp"
#include "engine/ui/RectMask2D.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

uint32_t UiRoles::Learn(const Component& c, const std::type_info* type) {
  uint32_t roles = 0;
  if (dynamic_cast<const Canvas*>(&c)) roles |= kCanvas;
  if (dynamic_cast<const CanvasGroup*>(&c)) roles |= kCanvasGroup;
  if (dynamic_cast<const Mask*>(&c)) roles |= kMask;
  if (dynamic_cast<const RectMask2D*>(&c)) roles |= kRectMask2D;
  if (dynamic_cast<const Graphic*>(&c)) roles |= kGraphic;
  if (dynamic_cast<const RectTransform*>(&c)) roles |= kRectTransform;
  if (dynamic_cast<const ILayoutElement*>(&c)) roles |= kLayoutElement;
  if (dynamic_cast<const ILayoutController*>(&c)) roles |= kLayoutController;
  // A type with no role is stored as well, as 0, so Of finds it next time and does not cast again.
  known_.emplace(type, roles);
  return roles;
}

}  // namespace engine
