#pragma once
// The rectangle of a UI object, placed inside its parent's rectangle by anchors and a pivot.
//
// Local space is y UP with the origin at the object's pivot, in canvas units (the canvas's reference
// resolution). The parent is the nearest ancestor object with a RectTransform; a root canvas spans
// the screen. With anchors together the object has the size `sizeDelta`; with anchors apart its size
// is the anchored span plus `sizeDelta`. `anchoredPosition` is the pivot's offset from the anchor
// point. The transform's local scale (x, y) scales the rectangle and its children about the pivot;
// rotation is not applied to UI.
//
// Screen positions are window pixels, origin top-left, y DOWN (as Input reports them).
#include <array>
#include <string>

#include "engine/core/Math.hpp"
#include "engine/core/StaticState.hpp"
#include "engine/ui/UiBehaviour.hpp"

namespace engine {

class Canvas;

class RectTransform : public UiBehaviour {
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };

  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 sizeDelta{100, 100};
  Vector2 anchoredPosition{};

  // The rect transform of `object`, added when missing.
  static RectTransform& Of(GameObject& object);
  // A new UI object under `parent` (or at the root) with a rect transform.
  static RectTransform* Create(World& world, std::string name, Transform* parent = nullptr);

  // The rectangle in local space (x, y = bottom-left, relative to the pivot).
  Rect rect() const;
  Vector2 size() const {
    Rect r = rect();
    return {r.width, r.height};
  }
  // The parent rectangle this one is anchored in (the screen, in pixels, at the root).
  RectTransform* parentRect() const;
  // The root canvas this object is drawn by; none outside any canvas.
  Canvas* rootCanvas() const;

  // Local point <-> screen pixels.
  Vector2 LocalToScreenPoint(Vector2 local) const;
  Vector2 ScreenToLocalPoint(Vector2 screen) const;
  // Window pixels covered, x/y = top-left corner.
  Rect ScreenRect() const;
  // Corners in window pixels: bottom-left, top-left, top-right, bottom-right.
  std::array<Vector2, 4> GetScreenCorners() const;
  // Pixels per local unit on each axis (canvas scale times the scales of this object and its parents).
  Vector2 PixelScale() const;

  // Keeps the anchors and sets the size along one axis.
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Offsets of the lower-left and upper-right corners from their anchors.
  Vector2 offsetMin() const;
  Vector2 offsetMax() const;
  void SetOffsetMin(Vector2 value);
  void SetOffsetMax(Vector2 value);
  // Fills the parent, inset by the given margins (left, bottom) and (right, top).
  void Stretch(Vector2 insetMin = {}, Vector2 insetMax = {});
  // Moves the object so its pivot lands on a screen point (world-anchored bars, drag images).
  void SetScreenPosition(Vector2 screen);
  Vector2 ScreenPosition() const { return LocalToScreenPoint({}); }

  // Screen point -> local point of `rect`; false when the rect or its canvas is missing or the
  // mapping is degenerate (zero scale). The event camera is not needed: canvases cover the screen.
  static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint, Vector2& localPoint);
  static bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint);

  std::unique_ptr<UiBehaviour> Clone() const override { return std::make_unique<RectTransform>(*this); }

  // While one is open nothing may move the UI (it is drawn, or a pointer's hits are found): each
  // object's rectangle and mapping are then worked out once, not again for every descendant and
  // every call. Opening one inside another does nothing more.
  class FrozenScope {
   public:
    FrozenScope();
    ~FrozenScope();
    FrozenScope(const FrozenScope&) = delete;
    FrozenScope& operator=(const FrozenScope&) = delete;

   private:
    bool outermost_;
  };

  static void Reset() { frozenEpoch_ = 0; }
  static inline const StaticState resetsWith_{&Reset};

 private:
  struct Mapping {  // local -> screen pixels with y up
    Vector2 offset;
    Vector2 scale{1, 1};
  };
  // What a frozen scope worked out; a copy starts empty.
  struct Memo {
    Memo() = default;
    Memo(const Memo&) {}
    Memo& operator=(const Memo&) {
      epoch = 0;
      return *this;
    }
    uint64_t epoch = 0;
    bool hasRect = false, hasMapping = false;
    Rect rect;
    Mapping mapping;
  };
  Memo* FrozenMemo() const;
  Rect WorkOutRect() const;
  Mapping LocalToCanvasPixels() const;
  Mapping WorkOutMapping() const;
  Vector2 ParentSize() const;

  mutable Memo memo_;
  static inline uint64_t frozenEpoch_ = 0;  // the open scope's, 0 when none is open
  static inline uint64_t lastEpoch_ = 0;    // never reused, so a memo of an earlier scope is never taken
};

}  // namespace engine
