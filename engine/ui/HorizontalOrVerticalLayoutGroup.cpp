/*
 * Measures and places children in one line, a row or a column. Each axis is handled in one of two
 * ways: along the line the sizes add up and the space is shared out, while across it the largest
 * child decides and children are fitted one by one. ChildSizes feeds both Totals and
 * SetChildrenAlongAxis, so the measured totals and the final placement rest on the same numbers.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.hpp"

#include <algorithm>

#include "engine/ui/LayoutUtility.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

void HorizontalOrVerticalLayoutGroup::ChildSizes(const RectTransform& child, int axis, float& min, float& preferred,
                                                 float& flexible) const {
  bool control = axis == 0 ? childControlWidth : childControlHeight;
  bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  if (!control) {
    min = axis == 0 ? child.sizeDelta.x : child.sizeDelta.y;
    preferred = min;
    flexible = 0;
  } else {
    min = LayoutUtility::GetMinSize(child, axis);
    preferred = LayoutUtility::GetPreferredSize(child, axis);
    flexible = LayoutUtility::GetFlexibleSize(child, axis);
  }
  // Applies to uncontrolled children too: their slot grows with the spare space while their own
  // size stays.
  if (expand) flexible = std::max(flexible, 1.0f);
}

LayoutGroup::AxisTotals HorizontalOrVerticalLayoutGroup::Totals(int axis) const {
  float pad = axis == 0 ? padding.horizontal() : padding.vertical();
  AxisTotals t{pad, pad, 0};
  // True when the axis runs across the line: the vertical axis of a row, or the horizontal axis of
  // a column.
  bool alongOtherAxis = vertical_ != (axis == 1);
  auto children = rectChildren();
  for (RectTransform* child : children) {
    float min = 0, pref = 0, flex = 0;
    ChildSizes(*child, axis, min, pref, flex);
    if (alongOtherAxis) {
      t.min = std::max(min + pad, t.min);
      t.preferred = std::max(pref + pad, t.preferred);
      t.flexible = std::max(flex, t.flexible);
    } else {
      t.min += min + spacing;
      t.preferred += pref + spacing;
      t.flexible += flex;
    }
  }
  // The loop added a gap after each child, so the last one comes off: three children of 50 with
  // spacing 10 total 170 plus padding.
  if (!alongOtherAxis && !children.empty()) {
    t.min -= spacing;
    t.preferred -= spacing;
  }
  t.preferred = std::max(t.min, t.preferred);
  return t;
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis) {
  float size = axis == 0 ? OwnSize().x : OwnSize().y;
  bool control = axis == 0 ? childControlWidth : childControlHeight;
  float alignment = AlignmentOnAxis(axis);
  bool alongOtherAxis = vertical_ != (axis == 1);
  auto children = rectChildren();
  if (alongOtherAxis) {
    float inner = size - (axis == 0 ? padding.horizontal() : padding.vertical());
    for (RectTransform* child : children) {
      float min = 0, pref = 0, flex = 0;
      ChildSizes(*child, axis, min, pref, flex);
      // With 80 inside the padding, a child of min 20 and preferred 50 takes 50, or the full 80 if
      // it is flexible.
      float required = std::clamp(inner, min, flex > 0 ? size : pref);
      float start = StartOffset(axis, required);
      if (control) {
        SetChildAlongAxis(*child, axis, start, required);
      } else {
        float own = axis == 0 ? child->sizeDelta.x : child->sizeDelta.y;
        SetChildAlongAxis(*child, axis, start + (required - own) * alignment);
      }
    }
    return;
  }
  AxisTotals totals = Totals(axis);
  float pos = axis == 0 ? padding.left : padding.top;
  float flexibleMultiplier = 0;
  // Spare space goes to flexible children by weight: 60 spare over a flexible total of 3 gives 20
  // per unit, so a child of weight 2 gains 40. With no flexible child, the whole line is aligned
  // instead.
  float surplus = size - totals.preferred;
  if (surplus > 0) {
    if (totals.flexible == 0)
      pos = StartOffset(axis, totals.preferred - (axis == 0 ? padding.horizontal() : padding.vertical()));
    else
      flexibleMultiplier = surplus / totals.flexible;
  }
  // Between the minimum and preferred totals, children grow in step: totals of 100 and 200 in a
  // size of 150 give 0.5, so a child of min 40 and preferred 100 gets 70.
  float minMaxLerp = 0;
  if (totals.min != totals.preferred)
    minMaxLerp = std::clamp((size - totals.min) / (totals.preferred - totals.min), 0.0f, 1.0f);
  for (RectTransform* child : children) {
    float min = 0, pref = 0, flex = 0;
    ChildSizes(*child, axis, min, pref, flex);
    float childSize = min + (pref - min) * minMaxLerp + flex * flexibleMultiplier;
    if (control) {
      SetChildAlongAxis(*child, axis, pos, childSize);
    } else {
      float own = axis == 0 ? child->sizeDelta.x : child->sizeDelta.y;
      // The child keeps its size and is aligned in its slot: 60 in a slot of 100 at alignment 0.5
      // starts 20 in.
      SetChildAlongAxis(*child, axis, pos + (childSize - own) * alignment);
    }
    pos += childSize + spacing;
  }
}

}  // namespace engine
