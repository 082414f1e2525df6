#pragma once
// What a pointer handler is told: where the pointer is (window pixels, y down), how far it moved
// this frame, where it was pressed, and which objects it pressed, drags and hovers.
#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"

namespace engine {

struct PointerEventData {
  int pointerId = 0;  // 0 is the mouse; touches use their finger ids
  Vector2 position;
  Vector2 delta;
  Vector2 pressPosition;
  Vector2 scrollDelta;  // wheel notches (y positive away from the user)
  int clickCount = 0;
  double clickTime = 0;
  bool dragging = false;
  bool eligibleForClick = false;
  bool useDragThreshold = true;
  Ref<GameObject> pointerEnter;           // hovered object (the topmost raycast target under the pointer)
  Ref<GameObject> pointerPress;           // the object that handled the press
  Ref<GameObject> rawPointerPress;        // what was under the pointer at the press
  Ref<GameObject> pointerDrag;            // the object receiving drag events
  Ref<GameObject> pointerCurrentRaycast;  // topmost raycast target under the pointer now
  Ref<GameObject> pointerPressRaycast;    // the same at the press
  // Handlers may mark the event used (the system does not read it; widgets may).
  bool used = false;
  void Use() { used = true; }
};

}  // namespace engine
