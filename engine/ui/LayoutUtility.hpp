#pragma once
// The sizes an object asks of layout groups, combined from its components: the highest layout
// priority wins, the largest value among equals, negative values are ignored; preferred is at
// least min. Axis 0 is width, 1 is height; canvas units.
namespace engine {

class RectTransform;

class LayoutUtility {
 public:
  static float GetMinSize(const RectTransform& rect, int axis);
  static float GetPreferredSize(const RectTransform& rect, int axis);
  static float GetFlexibleSize(const RectTransform& rect, int axis);
  // Taken out of layout by an enabled LayoutElement.
  static bool IgnoresLayout(const RectTransform& rect);
};

}  // namespace engine
