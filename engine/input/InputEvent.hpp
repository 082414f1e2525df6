#pragma once
// What a platform backend reports about input, in window pixels (origin top-left, y down).
// The backend feeds these to engine::Input once per event; Input turns them into per-frame state.
#include <cstdint>
#include <string>

namespace engine {

enum class InputEventType {
  PointerDown,  // a finger (or the left mouse button) touches
  PointerMove,
  PointerUp,
  KeyDown,
  KeyUp,
  TextInput,
  FocusLost,    // all keys and touches are released
  Wheel,        // mouse wheel or touchpad scroll: wheelX/wheelY in notches, y positive away from the user
};

// Keys by name: "a".."z", "0".."9", "space", "escape", "return", "tab", "backspace",
// "left", "right", "up", "down", "left shift", "left ctrl", "f1".."f12".
struct InputEvent {
  InputEventType type = InputEventType::PointerMove;
  int pointerId = 0;  // 0 is the mouse; touches use their own ids
  float x = 0, y = 0;
  std::string key;  // key name, or the UTF-8 text of TextInput
  bool repeat = false;
  float wheelX = 0, wheelY = 0;
};

}  // namespace engine
