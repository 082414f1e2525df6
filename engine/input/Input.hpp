#pragma once
// Per-frame input state: touches (the mouse acts as finger 0), the primary pointer as "mouse
// button 0", keys by name and the virtual axes. Events arrive through Feed at any time; they are
// applied together at the start of a frame (InputModule), so every reader in one frame sees the same
// state, and "went down" flags last exactly one frame.
//
// Positions are window pixels with the origin at the top-left and y DOWN, as the backend reports
// them. The axes are y UP ("Vertical" is +1 for W / up arrow).
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/StaticState.hpp"
#include "engine/input/InputEvent.hpp"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;  // 0 is the mouse
  Vector2 position;  // window pixels, y down
  Vector2 deltaPosition;
  Vector2 pressPosition;
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  // Queues one backend event; it takes effect at the next BeginFrame.
  static void Feed(const InputEvent& event);
  // Applies the queued events: called once per frame before anything reads input.
  static void BeginFrame();
  static void Reset();
  static inline const engine::StaticState resetsWith_{&Reset};

  // ---- pointers
  static const std::vector<Touch>& touches();
  static int touchCount();
  static Touch GetTouch(int index);
  // Button 0 is the primary pointer: the left mouse button, or the first finger down while the
  // mouse is up. Other buttons are not reported by the backend and read as up.
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonUp(int button);
  static Vector2 mousePosition();
  // The finger acting as mouse button 0 (0 for the mouse itself); the last one when none is down.
  static int primaryPointerId();
  // A mouse has reported itself (touch-only devices never do), so hovering means something.
  static bool mousePresent();
  // Wheel notches this frame (y positive away from the user).
  static Vector2 mouseScrollDelta();

  // ---- keys, by the backend's names ("space", "e", "1", "escape", "left"...). Case does not
  // matter, and the usual aliases are accepted: "Alpha1", "LeftArrow", "Return"/"Enter", "Esc".
  static bool GetKeyDown(std::string_view key);
  static bool GetKey(std::string_view key);
  static bool GetKeyUp(std::string_view key);
  static bool anyKeyDown();
  static bool anyKey();
  // Text typed this frame (UTF-8).
  static const std::string& inputString();

  // "Horizontal" (A/D, left/right) and "Vertical" (S/W, down/up): -1, 0 or 1, no smoothing.
  // Opposite keys cancel. Unknown axis names log once and read 0.
  static float GetAxis(std::string_view axis);
  static float GetAxisRaw(std::string_view axis);
  // The keys that drive an axis (by their canonical names); empty lists for an unknown axis.
  struct AxisKeys {
    std::vector<std::string> positive, negative;
  };
  static const AxisKeys& KeysOfAxis(std::string_view axis);

  // Canonical form of a key name (lower case, aliases resolved).
  static std::string NormalizeKey(std::string_view key);
};

}  // namespace engine
