/*
 * Finds the size a rectangle asks for by scanning the enabled layout elements on its object: the
 * size queries share one scan and differ in the getter they pass, and the result is 0 when no
 * element gives a value.
 */
#include "engine/ui/LayoutUtility.hpp"

#include <algorithm>
#include <functional>

#include "engine/ui/ILayoutElement.hpp"
#include "engine/ui/LayoutElement.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

namespace {
float Property(const RectTransform& rect, const std::function<float(const ILayoutElement&)>& get) {
  float value = 0;
  int best = -1000000;
  bool any = false;
  for (auto& c : rect.gameObject().components()) {
    if (!c->enabled()) continue;
    auto* e = dynamic_cast<const ILayoutElement*>(c.get());
    if (!e) continue;
    float v = get(*e);
    // Skipped before its priority is looked at, so a high-priority element that reports -1 leaves
    // a lower one's value in force.
    if (v < 0) continue;
    int p = e->layoutPriority();
    // The first usable value is taken whatever its priority. Values 50, 20 and 30 with priorities
    // 0, 1 and 1 give 30: the 20 replaces the 50, then the larger equal wins.
    if (!any || p > best) {
      value = v;
      best = p;
      any = true;
    } else if (p == best) {
      value = std::max(value, v);
    }
  }
  return value;
}
}  // namespace

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) {
  return axis == 0 ? Property(rect, [](const ILayoutElement& e) { return e.minWidth(); })
                   : Property(rect, [](const ILayoutElement& e) { return e.minHeight(); });
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
  float pref = axis == 0 ? Property(rect, [](const ILayoutElement& e) { return e.preferredWidth(); })
                         : Property(rect, [](const ILayoutElement& e) { return e.preferredHeight(); });
  return std::max(GetMinSize(rect, axis), pref);
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
  return axis == 0 ? Property(rect, [](const ILayoutElement& e) { return e.flexibleWidth(); })
                   : Property(rect, [](const ILayoutElement& e) { return e.flexibleHeight(); });
}

bool LayoutUtility::IgnoresLayout(const RectTransform& rect) {
  for (auto* e : rect.gameObject().GetComponents<LayoutElement>())
    if (e->enabled() && e->ignoreLayout) return true;
  return false;
}

}  // namespace engine
