/*
 * Shared arithmetic for layout groups: picks the children that take part, turns padding and
 * alignment into a start offset, and writes positions counted from the group's top-left corner
 * into each child's anchors, size and anchored position.
 */
#include "engine/ui/LayoutGroup.hpp"

#include "engine/ui/LayoutUtility.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

std::vector<RectTransform*> LayoutGroup::rectChildren() const {
  std::vector<RectTransform*> out;
  for (Transform* t : transform().children()) {
    GameObject& go = t->gameObject();
    if (!go.activeInHierarchy() || go.IsDestroyed()) continue;
    auto* rt = go.GetComponent<RectTransform>();
    if (!rt || LayoutUtility::IgnoresLayout(*rt)) continue;
    out.push_back(rt);
  }
  return out;
}

Vector2 LayoutGroup::OwnSize() const { return rectTransform().size(); }

float LayoutGroup::AlignmentOnAxis(int axis) const {
  return axis == 0 ? HorizontalAlignment(childAlignment) : VerticalAlignment(childAlignment);
}

float LayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding) const {
  float required = requiredSpaceWithoutPadding + (axis == 0 ? padding.horizontal() : padding.vertical());
  float available = axis == 0 ? OwnSize().x : OwnSize().y;
  float surplus = available - required;
  // With 200 available, padding of 10 on both sides and children needing 100, the surplus is 80;
  // an alignment of 0.5 starts them at 10 + 40 = 50. Children that need too much make the surplus
  // negative.
  return (axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos) {
  float size = axis == 0 ? child.sizeDelta.x : child.sizeDelta.y;
  SetChildAlongAxis(child, axis, pos, size);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
  if (axis == 0) {
    child.anchorMin.x = child.anchorMax.x = 0;
    child.sizeDelta.x = size;
    child.anchoredPosition.x = pos + size * child.pivot.x;
  } else {
    child.anchorMin.y = child.anchorMax.y = 1;
    child.sizeDelta.y = size;
    // Anchored y grows upwards, so a distance down from the top is negative: pos 10, size 20 and
    // pivot 0.5 give -20.
    child.anchoredPosition.y = -pos - size * (1 - child.pivot.y);
  }
}

}  // namespace engine
